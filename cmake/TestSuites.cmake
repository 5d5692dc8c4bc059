# Registers a GoogleTest binary's tests with ctest one suite a process: run after the binary is
# built, it lists the binary's tests and writes one add_test per suite (--gtest_filter=Suite.*).
# A process per suite rather than per test: a sanitized binary takes about a third of a second to
# start and to check for leaks at exit, which for every one of some 3000 tests cost more than the
# tests themselves; the suites still fail apart, and every binary passes in one process anyway
# (scripts/repeat-tests.sh).
# Usage: cmake -D BINARY=<path> -D NAME=<binary name> -D WORKING_DIRECTORY=<dir>
#              -D ENVIRONMENT=<VAR=value> -D OUTPUT=<file> -P TestSuites.cmake
execute_process(COMMAND "${BINARY}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors
                TIMEOUT 60)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NAME}: listing its tests failed (${result}): ${errors}")
endif()
# Type and value parameters follow a '#' and may hold list separators: they are not needed.
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
    # Suite lines start in the first column and end with a point; test lines are indented, and
    # gtest_main's greeting ends with no point.
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line MATCHES "^([^ ].*)\\.$")
        set(suite "${CMAKE_MATCH_1}")
        string(APPEND content
            "add_test([=[${NAME}:${suite}]=] [=[${BINARY}]=] [=[--gtest_filter=${suite}.*]=])\n"
            "set_tests_properties([=[${NAME}:${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=]"
            " ENVIRONMENT [=[${ENVIRONMENT}]=])\n")
    endif()
endforeach()
if(content STREQUAL "")
    message(FATAL_ERROR "${NAME}: no test suite listed")
endif()
file(WRITE "${OUTPUT}" "${content}")
