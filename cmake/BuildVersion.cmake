# The version of this build, LORENTZ_VERSION: the project's version and, in a git checkout, the
# number of commits and the commit ("1.0+git93.00d0059"), so that builds of two commits tell
# themselves apart and the later one sorts higher for dpkg. LORENTZ_VERSION_DATE is the
# commit's date (RFC 2822), the date of the package's changelog; LORENTZ_SOURCE_DATE_EPOCH the
# same in seconds, the one date of everything the build writes (the manual pages, Theory.pdf,
# the package's files), so that two builds of one commit give the same bytes. Outside a git
# checkout both are the environment's SOURCE_DATE_EPOCH, else now. The programs read the
# version from the generated header BuildVersion.h. A new commit configures the build anew.
set(LORENTZ_VERSION ${PROJECT_VERSION})
string(TIMESTAMP LORENTZ_VERSION_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP LORENTZ_SOURCE_DATE_EPOCH "%s" UTC)
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE commits OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE counted ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%h%n%cD%n%ct --abbrev=7
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE logged ERROR_QUIET)
    if(counted EQUAL 0 AND logged EQUAL 0)
        string(REPLACE "\n" ";" commit "${commit}")
        list(GET commit 0 hash)
        list(GET commit 1 LORENTZ_VERSION_DATE)
        list(GET commit 2 LORENTZ_SOURCE_DATE_EPOCH)
        set(LORENTZ_VERSION "${PROJECT_VERSION}+git${commits}.${hash}")
    endif()
    # HEAD's log, which every commit and checkout writes (in a linked worktree, not under .git).
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path logs/HEAD
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    get_filename_component(head_log "${head_log}" ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
    if(EXISTS ${head_log})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
    endif()
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildVersion.h.in ${CMAKE_BINARY_DIR}/generated/BuildVersion.h)
add_library(lorentz_version INTERFACE)
target_include_directories(lorentz_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
