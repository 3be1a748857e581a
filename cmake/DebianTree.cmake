# Run by cpack on the staged tree before it is packed: what Debian asks of
# a package's files beyond what the install puts down. The binaries stripped
# as Debian strips them (no symbols, no compiler notes), the man pages and the
# changelogs compressed (gzip -n: no name and no time in the header, so
# that the same source gives the same bytes), the packaging's changelog and
# lintian's notes added.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
set(doc ${root}/usr/share/doc/zorvel)
file(COPY_FILE ${CPACK_ZORVEL_DEBIAN_CHANGELOG} ${doc}/changelog.Debian)
file(MAKE_DIRECTORY ${root}/usr/share/lintian/overrides)
file(COPY_FILE ${CPACK_ZORVEL_LINTIAN_OVERRIDES}
	${root}/usr/share/lintian/overrides/zorvel)

file(GLOB binaries ${root}/usr/bin/*)
execute_process(
	COMMAND strip --remove-section=.comment --remove-section=.note ${binaries}
	RESULT_VARIABLE status)
if(NOT status EQUAL 0)
	message(FATAL_ERROR "strip failed on ${binaries}")
endif()

file(GLOB pages ${root}/usr/share/man/man1/*.1)
foreach(file ${pages} ${doc}/changelog ${doc}/changelog.Debian)
	execute_process(COMMAND gzip -9 -n -f ${file} RESULT_VARIABLE status)
	if(NOT status EQUAL 0)
		message(FATAL_ERROR "gzip failed on ${file}")
	endif()
endforeach()
