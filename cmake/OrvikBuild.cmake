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

# orvik_add_library(<name> FOLDERS <folder under src>... [DEPENDS <libraries>...] [PACKAGES <targets>...])
# One static library made of every source in the given namespace folders. New files are picked up
# without editing this list (CONFIGURE_DEPENDS), so each folder only has to hold its own sources.
# DEPENDS names the subsystem libraries it builds on; they are linked plainly here and whole by
# orvik_link_whole in the programs and modules that use this library.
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
    target_link_libraries(${name} PUBLIC OrvikPlatform ${ARG_DEPENDS} ${ARG_PACKAGES})
    set_property(GLOBAL PROPERTY ORVIK_DEPENDS_${name} ${ARG_DEPENDS})
endfunction()

# The subsystem libraries a library builds on, itself included, each once.
function(orvik_collect_subsystem_libraries result)
    set(pending ${ARGN})
    set(found "")
    while(pending)
        list(POP_FRONT pending library)
        if(library IN_LIST found)
            continue()
        endif()
        list(APPEND found ${library})
        get_property(dependencies GLOBAL PROPERTY ORVIK_DEPENDS_${library})
        list(APPEND pending ${dependencies})
    endwhile()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# orvik_link_whole(<target> <libraries>...)
# Libraries whose static initialisers register classes with the object factory must be linked
# whole: nothing refers to those registration objects by name, so a plain static link would drop
# them and the registry would stay empty. Every module and test binary links through this. The
# archives (with every subsystem library they build on) are put on the link line once, inside
# --whole-archive; the plain link that follows only carries usage requirements and build order and
# finds nothing left to pull in. (CMake's WHOLE_ARCHIVE feature cannot be used: it refuses a
# library that is also linked plainly as another library's dependency.)
function(orvik_link_whole target)
    orvik_collect_subsystem_libraries(libraries ${ARGN})
    set(archives "")
    foreach(library IN LISTS libraries)
        get_target_property(type ${library} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
            list(APPEND archives "$<TARGET_FILE:${library}>")
        endif()
    endforeach()
    target_link_libraries(${target} PRIVATE ${libraries})
    if(archives)
        target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
    endif()
endfunction()

# Test binaries are compiled as unity builds: their sources in batches of ORVIK_TEST_UNITY_BATCH
# files, each batch one translation unit. GoogleTest, GoogleMock and the framework headers are then
# parsed, and their inline code instrumented and compiled, once per batch instead of once per file,
# which halves the cost of building the tests under the sanitizers. The rule that comes with it:
# file-local names (anonymous namespaces, statics, file-scope using-directives) must not collide
# with those of the other files of the same test binary. A file that cannot follow it is compiled
# on its own: set_source_files_properties(<file> TARGET_DIRECTORY <binary>
# PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON). 0 turns the unity builds off.
set(ORVIK_TEST_UNITY_BATCH 8 CACHE STRING "Test sources per unity translation unit (0: no unity build)")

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
    if(ORVIK_TEST_UNITY_BATCH GREATER 0)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVIK_TEST_UNITY_BATCH})
        # GCC warns about a class deriving from a type of an anonymous namespace when that type
        # comes from an included file, since a header's anonymous namespace differs in every
        # file that includes it. A unity batch includes whole source files, whose test fixtures
        # are rightly file-local: the warning does not apply to them.
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1;UBSAN_OPTIONS=print_stacktrace=1")
    set_property(GLOBAL APPEND PROPERTY ORVIK_TEST_BINARIES "$<TARGET_FILE:${name}>")
endfunction()

# The list of test binaries, written once every binary has been added, for
# scripts/repeat-tests.sh: build/<preset>/test-binaries.txt, one path a line.
function(orvik_write_test_binary_list)
    get_property(binaries GLOBAL PROPERTY ORVIK_TEST_BINARIES)
    list(JOIN binaries "\n" content)
    file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/test-binaries.txt" CONTENT "${content}\n")
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL orvik_write_test_binary_list)
