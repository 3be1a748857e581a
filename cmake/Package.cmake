# The Debian package, as `make package` builds it (scripts/build-package:
# its own build folder, the distribution's flags, no test hooks): the
# install tree under the prefix /usr, Debian's way (cmake/DebianTree.cmake).
# Depends: the shared libraries of its binaries, as dpkg-shlibdeps reads
# them, and the runtime list of scripts/install-deps; Recommends: its
# recommends list.
function(zorvel_package_list list out)
	execute_process(
		COMMAND ${CMAKE_SOURCE_DIR}/scripts/install-deps --list ${list}
		OUTPUT_VARIABLE packages
		RESULT_VARIABLE status
		OUTPUT_STRIP_TRAILING_WHITESPACE)
	if(NOT status EQUAL 0 OR packages STREQUAL "")
		message(FATAL_ERROR "scripts/install-deps --list ${list} failed")
	endif()
	string(REPLACE "\n" ", " packages "${packages}")
	set(${out} "${packages}" PARENT_SCOPE)
endfunction()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
	${CMAKE_SOURCE_DIR}/scripts/install-deps)
zorvel_package_list(runtime CPACK_DEBIAN_PACKAGE_DEPENDS)
zorvel_package_list(recommends CPACK_DEBIAN_PACKAGE_RECOMMENDS)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZORVEL_PACKAGE_REVISION})
set(CPACK_PACKAGE_VENDOR "The Zorvel project")
set(CPACK_PACKAGE_CONTACT "${ZORVEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
	"shows the raw key codes the keyboard sends and changes the keymap")
set(CPACK_PACKAGE_DESCRIPTION
	"Zorvel shows which raw key codes the keyboard sends and lets you\n"
	"change the system keymap one key at a time, on top of the desktop's\n"
	"own layout. The keymap command prints, loads and drops the changes\n"
	"and keeps them in force after a login or a new keyboard.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZORVEL_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# Installed through DESTDIR with the prefix /usr, so that the autostart
# entry's rule (data/CMakeLists.txt) puts it in /etc/xdg/autostart, which
# dpkg keeps as a configuration file.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles
	"/etc/xdg/autostart/zorvel-keymap-watch.desktop\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# What only the package has: the packaging's own changelog, fed by the
# version and the release note, and lintian's notes on the package.
execute_process(
	COMMAND date -u -R -d ${ZORVEL_RELEASE_DATE}
	OUTPUT_VARIABLE ZORVEL_RELEASE_TIME
	RESULT_VARIABLE status
	OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
	message(FATAL_ERROR "date cannot read ${ZORVEL_RELEASE_DATE}")
endif()
set(ZORVEL_PACKAGE_VERSION ${PROJECT_VERSION}-${ZORVEL_PACKAGE_REVISION})
configure_file(${CMAKE_SOURCE_DIR}/data/changelog.Debian.in
	${CMAKE_BINARY_DIR}/debian/changelog.Debian @ONLY)
set(CPACK_ZORVEL_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog.Debian)
set(CPACK_ZORVEL_LINTIAN_OVERRIDES ${CMAKE_SOURCE_DIR}/data/lintian-overrides)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianTree.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianPackage.cmake)

include(CPack)
