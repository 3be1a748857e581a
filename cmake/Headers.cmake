# What a library lets the code above it include.
#
# zorvel_public_headers(<library> <header>...): the library's public headers,
# by their Be names (<Window.h>), are the only ones its users see; they are
# published from a folder of links in the build tree, so a header left off
# the list (or one a public header includes) cannot be reached from above.
# The library itself sees its whole folder. <library>_private carries that
# folder for the kit libraries above that build on the library's internals
# and for the suites that test them.
function(zorvel_public_headers library)
	set(dir ${CMAKE_BINARY_DIR}/include/${library})
	file(REMOVE_RECURSE ${dir})
	file(MAKE_DIRECTORY ${dir})
	foreach(header ${ARGN})
		set(source ${CMAKE_CURRENT_SOURCE_DIR}/${header})
		if(NOT EXISTS ${source})
			message(FATAL_ERROR "${library}: no public header ${header}")
		endif()
		file(CREATE_LINK ${source} ${dir}/${header} SYMBOLIC)
	endforeach()
	target_include_directories(${library} PUBLIC ${dir}
		PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
	add_library(${library}_private INTERFACE)
	target_include_directories(${library}_private
		INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
	set_property(GLOBAL APPEND PROPERTY ZORVEL_PRIVATE_HEADERS
		${library}_private)
endfunction()

# zorvel_program_headers(<library> <folder>...): the program's own code is
# included by its path from the top ("model/keymap.h"); the library publishes
# only its folders, never the source root (and with it kit/).
function(zorvel_program_headers library)
	set(dir ${CMAKE_BINARY_DIR}/include/${library})
	file(REMOVE_RECURSE ${dir})
	file(MAKE_DIRECTORY ${dir})
	foreach(folder ${ARGN})
		file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${dir}/${folder}
			SYMBOLIC)
	endforeach()
	target_include_directories(${library} PUBLIC ${dir})
endfunction()
