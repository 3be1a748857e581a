# Run by cpack on the package it made: packs it again with dpkg-deb (entries
# in order, file times clamped to SOURCE_DATE_EPOCH), with Installed-Size
# counted as dpkg counts it. CPack adds the sizes of the staged folders
# themselves, which depend on the file system the build ran on (4 KiB
# each on ext4, less on tmpfs), so two builds of one source would differ.
foreach(deb ${CPACK_PACKAGE_FILES})
	set(tree ${deb}.tree)
	file(REMOVE_RECURSE ${tree})
	execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree}
		RESULT_VARIABLE status)
	if(NOT status EQUAL 0)
		message(FATAL_ERROR "dpkg-deb cannot open ${deb}")
	endif()

	# Each file in whole KiB, each folder or link one KiB.
	set(size 0)
	file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/*)
	foreach(entry ${entries})
		if(entry MATCHES "^DEBIAN(/|$)")
			continue()
		endif()
		if(IS_DIRECTORY ${tree}/${entry} OR IS_SYMLINK ${tree}/${entry})
			math(EXPR size "${size} + 1")
		else()
			file(SIZE ${tree}/${entry} bytes)
			math(EXPR size "${size} + (${bytes} + 1023) / 1024")
		endif()
	endforeach()
	file(READ ${tree}/DEBIAN/control control)
	string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${size}\n"
		control "${control}")
	file(WRITE ${tree}/DEBIAN/control "${control}")

	execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${deb}
		OUTPUT_QUIET RESULT_VARIABLE status)
	file(REMOVE_RECURSE ${tree})
	if(NOT status EQUAL 0)
		message(FATAL_ERROR "dpkg-deb cannot pack ${deb}")
	endif()
endforeach()
