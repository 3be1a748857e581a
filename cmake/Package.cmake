# The Debian package (`make package`, or cpack in the build folder): the
# install tree under the prefix /usr, its Depends the runtime list of
# scripts/install-deps.
execute_process(
	COMMAND ${CMAKE_SOURCE_DIR}/scripts/install-deps --list runtime
	OUTPUT_VARIABLE runtime_packages
	RESULT_VARIABLE runtime_status
	OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT runtime_status EQUAL 0 OR runtime_packages STREQUAL "")
	message(FATAL_ERROR "scripts/install-deps --list runtime failed")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
	${CMAKE_SOURCE_DIR}/scripts/install-deps)
string(REPLACE "\n" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${runtime_packages}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zorvel project")
set(CPACK_PACKAGE_CONTACT "The Zorvel project <maintainers@zorvel.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
	"shows the raw key codes the keyboard sends and changes the keymap")
set(CPACK_PACKAGE_DESCRIPTION
	"Zorvel shows which raw key codes the keyboard sends and lets you\n"
	"change the system keymap one key at a time, on top of the desktop's\n"
	"own layout. The keymap command prints, loads and drops the changes\n"
	"and keeps them in force after a login or a new keyboard.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://zorvel.org)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)

# Installed through DESTDIR with the prefix /usr, so that the autostart
# entry's rule (data/CMakeLists.txt) puts it in /etc/xdg/autostart, which
# dpkg keeps as a configuration file.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
file(WRITE ${CMAKE_BINARY_DIR}/debian/conffiles
	"/etc/xdg/autostart/zorvel-keymap-watch.desktop\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/conffiles)

include(CPack)
