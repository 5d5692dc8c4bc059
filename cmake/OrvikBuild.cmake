# Shared compile flags and the helpers that turn source folders into libraries and test binaries.

# Several computations rely on exact single-precision results, so contraction into fused
# multiply-adds and fast-math reassociation are never allowed.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(ORVIK_WERROR)
    add_compile_options(-Werror)
endif()
if(ORVIK_SANITIZE)
    list(JOIN ORVIK_SANITIZE "," _orvik_sanitizers)
    add_compile_options(-fsanitize=${_orvik_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_orvik_sanitizers})
endif()

# orvik_add_library(<name> FOLDERS <folder under src>... [DEPENDS <targets>...])
# One static library made of every source in the given namespace folders. New files are picked up
# without editing this list (CONFIGURE_DEPENDS), so each folder only has to hold its own sources.
function(orvik_add_library name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;DEPENDS;PACKAGES" ${ARGN})
    set(sources "")
    foreach(folder IN LISTS ARG_FOLDERS)
        file(GLOB folder_sources CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/src/${folder}/*.h")
        list(APPEND sources ${folder_sources})
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC OrvikPlatform ${ARG_PACKAGES})
    # Subsystem libraries reach the final link whole (see orvik_link_whole); CMake refuses one
    # library linked both whole and plain, so the dependencies between them are whole as well.
    foreach(dependency IN LISTS ARG_DEPENDS)
        target_link_libraries(${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dependency}>")
    endforeach()
endfunction()

# Libraries whose static initialisers register classes with the object factory must be linked
# whole: nothing refers to those registration objects by name, so a plain static link would drop
# them and the registry would stay empty. Every module and test binary links through this.
function(orvik_link_whole target)
    foreach(library IN LISTS ARGN)
        target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    endforeach()
endfunction()

# orvik_add_test_binary(<name> FOLDERS <folder under tests>... LIBRARIES <libs>...)
# One GoogleTest binary per subsystem; its tests are discovered when ctest runs, so building stays fast.
function(orvik_add_test_binary name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;LIBRARIES;EXTRA" ${ARGN})
    set(sources "")
    foreach(folder IN LISTS ARG_FOLDERS)
        file(GLOB folder_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
        list(APPEND sources ${folder_sources})
    endforeach()
    add_executable(${name} ${sources} ${ARG_EXTRA})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    orvik_link_whole(${name} ${ARG_LIBRARIES})
    target_link_libraries(${name} PRIVATE OrvikTestSupport GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
