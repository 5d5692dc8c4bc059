# Shared compile flags and the helpers that turn source folders into libraries and test binaries.

# Several computations rely on exact single-precision results, so contraction into fused
# multiply-adds and fast-math reassociation are never allowed.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(ORVIK_WERROR)
    add_compile_options(-Werror)
endif()
# Every program links whole archives of the libraries it uses (orvik_link_whole below); LLVM's
# linker does that in a third of the default linker's time (a sanitized test binary: 2 s against
# 6 s), and a build links some forty programs. Scripts/setup.sh installs it; without it the
# default linker is used.
find_program(ORVIK_LLD_LINKER ld.lld)
option(ORVIK_USE_LLD "Link with LLVM's linker (ld.lld) when it is installed" ON)
if(ORVIK_USE_LLD AND ORVIK_LLD_LINKER)
    add_link_options(-fuse-ld=lld)
endif()
if(ORVIK_SANITIZE)
    list(JOIN ORVIK_SANITIZE "," _orvik_sanitizers)
    add_compile_options(-fsanitize=${_orvik_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_orvik_sanitizers})
endif()

# The library graph: every library's sources and the libraries it builds on, read from
# cmake/LibraryGraph.txt, which the include check (cmake/CheckIncludeGraph.py) reads too. Each line
# "<library> | <sources> | <depends>" becomes the global properties ORVIK_SOURCES_<library> and
# ORVIK_DEPENDS_<library>; ORVIK_CLAIMED_PATTERNS lists the file-name patterns that take files out
# of the folders they sit in. A dependency in parentheses (one that no include shows, for the
# check) is linked as any other.
set(ORVIK_LIBRARY_GRAPH "${PROJECT_SOURCE_DIR}/cmake/LibraryGraph.txt")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ORVIK_LIBRARY_GRAPH}")
file(STRINGS "${ORVIK_LIBRARY_GRAPH}" _orvik_graph_lines REGEX "^[A-Za-z]")
foreach(_orvik_line IN LISTS _orvik_graph_lines)
    string(REPLACE "|" ";" _orvik_fields "${_orvik_line}|")
    list(GET _orvik_fields 0 _orvik_name)
    list(GET _orvik_fields 1 _orvik_sources)
    list(GET _orvik_fields 2 _orvik_depends)
    string(STRIP "${_orvik_name}" _orvik_name)
    separate_arguments(_orvik_sources UNIX_COMMAND "${_orvik_sources}")
    separate_arguments(_orvik_depends UNIX_COMMAND "${_orvik_depends}")
    list(TRANSFORM _orvik_depends REPLACE "^\\((.*)\\)$" "\\1")
    set_property(GLOBAL PROPERTY ORVIK_SOURCES_${_orvik_name} ${_orvik_sources})
    set_property(GLOBAL PROPERTY ORVIK_DEPENDS_${_orvik_name} ${_orvik_depends})
    foreach(_orvik_entry IN LISTS _orvik_sources)
        if(NOT _orvik_entry MATCHES "/$" AND NOT _orvik_entry MATCHES "/\\*\\*$")
            set_property(GLOBAL APPEND PROPERTY ORVIK_CLAIMED_PATTERNS "${_orvik_entry}")
        endif()
    endforeach()
endforeach()

# The C++ sources and headers that one entry of the graph names (see LibraryGraph.txt).
function(_orvik_graph_entry_files result entry)
    set(root "${PROJECT_SOURCE_DIR}")
    if(entry MATCHES "^(.*)/\\*\\*$")
        file(GLOB_RECURSE files CONFIGURE_DEPENDS "${root}/${CMAKE_MATCH_1}/*.cpp" "${root}/${CMAKE_MATCH_1}/*.h")
    elseif(entry MATCHES "^(.*)/$")
        file(GLOB files CONFIGURE_DEPENDS "${root}/${CMAKE_MATCH_1}/*.cpp" "${root}/${CMAKE_MATCH_1}/*.h")
    else()
        file(GLOB files CONFIGURE_DEPENDS "${root}/${entry}")
        list(FILTER files INCLUDE REGEX "\\.(cpp|h)$")
    endif()
    set(${result} ${files} PARENT_SCOPE)
endfunction()

# orvik_library_sources(<result> <library>): the library's files by the graph. A file that another
# library claims by a name pattern is left out of the folder that holds it.
function(orvik_library_sources result library)
    get_property(entries GLOBAL PROPERTY ORVIK_SOURCES_${library})
    get_property(patterns GLOBAL PROPERTY ORVIK_CLAIMED_PATTERNS)
    set(claimed "")
    foreach(pattern IN LISTS patterns)
        if(NOT pattern IN_LIST entries)
            _orvik_graph_entry_files(files "${pattern}")
            list(APPEND claimed ${files})
        endif()
    endforeach()
    set(sources "")
    foreach(entry IN LISTS entries)
        _orvik_graph_entry_files(files "${entry}")
        list(APPEND sources ${files})
    endforeach()
    if(claimed AND sources)
        list(REMOVE_ITEM sources ${claimed})
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# _orvik_walk_graph(<result> <through targets> <libraries>...): the existing libraries among the
# given ones and what they build on, each once. With <through targets> false the walk stops at the
# first existing library of each path and only passes through libraries not created yet.
function(_orvik_walk_graph result through_targets)
    set(pending ${ARGN})
    set(seen "")
    set(found "")
    while(pending)
        list(POP_FRONT pending library)
        if(library IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${library})
        if(TARGET ${library})
            list(APPEND found ${library})
        endif()
        if(through_targets OR NOT TARGET ${library})
            get_property(below GLOBAL PROPERTY ORVIK_DEPENDS_${library})
            list(APPEND pending ${below})
        endif()
    endwhile()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# orvik_graph_depends(<result> <library>): the libraries <library> builds on that exist as targets.
# Where a dependency has no sources yet (declared in the graph, not created), what it builds on
# takes its place, so the chain below it stays linked.
function(orvik_graph_depends result library)
    get_property(dependencies GLOBAL PROPERTY ORVIK_DEPENDS_${library})
    _orvik_walk_graph(found FALSE ${dependencies})
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# Libraries are compiled as unity builds too: their sources in batches of ORVIK_LIBRARY_UNITY_BATCH
# files, each batch one translation unit, so the framework, platform and standard headers are
# parsed, and their inline code instrumented and compiled, once per batch instead of once per file.
# The batches follow the sorted file list, so a new file joins one by itself. The rule is the tests'
# rule: file-local names (anonymous namespaces, statics, file-scope using-directives and macros)
# must not collide with those of the other files of the same library. A file that cannot follow it
# (one whose macros must not reach other files, say) is compiled alone: list it in
# ORVIK_LIBRARY_FILES_COMPILED_ALONE below. The fuzz targets and benchmarks are programs, not
# libraries, and stay file by file. 0 turns the unity builds off.
set(ORVIK_LIBRARY_UNITY_BATCH 8 CACHE STRING "Library sources per unity translation unit (0: no unity build)")

# Library files compiled alone rather than in a unity batch of their library, relative to the
# repository, each with the reason. (Files with their own compile options, such as the formula
# grammar's, are compiled alone by CMake anyway.)
set(ORVIK_LIBRARY_FILES_COMPILED_ALONE
    # Switch an instruction set on for a block and silence the note about the vector ABI for the
    # whole file: neither may reach the files batched after them.
    src/Orvik/Audio/DSP/Algorithm/FFT.cpp
    src/Orvik/Audio/DSP/Algorithm/PowerTodB.cpp
    src/Orvik/Audio/DSP/Algorithm/SpectrumPasses.cpp
    # Defines the switch that compiles SimpleIni's member definitions before including its header:
    # a file batched before it that includes the header would leave them out.
    src/Orvik/Serialization/IniDataObject.cpp)

# orvik_unity_library(<target>): builds the library <target> in unity batches (see above). Call it
# in the folder that creates the target, where its source properties are seen.
function(orvik_unity_library target)
    if(NOT ORVIK_LIBRARY_UNITY_BATCH GREATER 0)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVIK_LIBRARY_UNITY_BATCH})
    # As in the test binaries: a class of a source file may rightly derive from a type of that
    # file's anonymous namespace, which GCC takes for a header's once the file is included.
    # (C++ only: the formula grammar's generated C files would reject the option.)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
    list(TRANSFORM ORVIK_LIBRARY_FILES_COMPILED_ALONE PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE alone)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(source IN_LIST alone)
            set_source_files_properties("${source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()

# orvik_add_library(<name> [PACKAGES <targets>...])
# The subsystem library <name> of the graph: its sources and DEPENDS come from LibraryGraph.txt
# (new files are picked up without editing anything: CONFIGURE_DEPENDS). Nothing is created while
# the library has no files; a library of headers only is an INTERFACE library. Its dependencies
# are linked plainly here and whole by orvik_link_whole in the programs and modules that use it.
function(orvik_add_library name)
    cmake_parse_arguments(ARG "" "" "PACKAGES" ${ARGN})
    orvik_library_sources(sources ${name})
    if(NOT sources)
        return()
    endif()
    orvik_graph_depends(dependencies ${name})
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} PUBLIC OrvikPlatform ${dependencies} ${ARG_PACKAGES})
        orvik_unity_library(${name})
    else()
        add_library(${name} INTERFACE ${sources})
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} INTERFACE OrvikPlatform ${dependencies} ${ARG_PACKAGES})
    endif()
endfunction()

# The subsystem libraries a library builds on, itself included, each once (the graph's closure,
# limited to the libraries that exist).
function(orvik_collect_subsystem_libraries result)
    _orvik_walk_graph(found TRUE ${ARGN})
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
set(ORVIK_TEST_UNITY_BATCH 16 CACHE STRING "Test sources per unity translation unit (0: no unity build)")

# The test code itself (fixtures, assertions, the GoogleTest macros' expansions) is compiled without
# optimisation in the debug configurations (ci, tsan): optimising and instrumenting it was half of a
# test batch's compile time, while what the tests exercise, the libraries, keeps the preset's -O1 and
# runs as fast as before. Empty keeps the preset's level for the tests too. Unoptimised, GCC's
# maybe-uninitialized analysis has no data flow to go on and flags the temporaries that the address
# sanitizer adds to a conditional expression (`flag ? &member : nullptr`), so it is left to the
# optimised library code, where it is meaningful.
set(ORVIK_TEST_DEBUG_OPTIMIZE "-O0" CACHE STRING "Optimisation flag of the test binaries' own code in Debug builds (empty: the preset's)")

# orvik_add_test_binary(<name> FOLDERS <folder under tests>... LIBRARIES <libs>...)
# One GoogleTest binary per subsystem; its suites are listed right after it is built.
# The compile options of test code (test binaries, fuzz replays): ORVIK_TEST_DEBUG_OPTIMIZE above.
function(orvik_test_code_options target)
    if(ORVIK_TEST_DEBUG_OPTIMIZE)
        target_compile_options(${target} PRIVATE "$<$<CONFIG:Debug>:${ORVIK_TEST_DEBUG_OPTIMIZE}>"
                               "$<$<AND:$<CONFIG:Debug>,$<CXX_COMPILER_ID:GNU>>:-Wno-maybe-uninitialized>")
    endif()
endfunction()

function(orvik_add_test_binary name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;LIBRARIES;EXTRA" ${ARGN})
    set(sources "")
    foreach(folder IN LISTS ARG_FOLDERS)
        file(GLOB folder_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
        list(APPEND sources ${folder_sources})
    endforeach()
    # With the sanitizers' defaults (stack traces, third-party leak suppressions), linked in.
    add_executable(${name} ${sources} ${ARG_EXTRA} "${PROJECT_SOURCE_DIR}/tests/SanitizerDefaults.cpp")
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    orvik_link_whole(${name} ${ARG_LIBRARIES})
    target_link_libraries(${name} PRIVATE OrvikTestSupport GTest::gtest GTest::gmock GTest::gtest_main)
    orvik_test_code_options(${name})
    if(ORVIK_TEST_UNITY_BATCH GREATER 0)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVIK_TEST_UNITY_BATCH})
        # GCC warns about a class deriving from a type of an anonymous namespace when that type
        # comes from an included file, since a header's anonymous namespace differs in every
        # file that includes it. A unity batch includes whole source files, whose test fixtures
        # are rightly file-local: the warning does not apply to them.
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    # One ctest case a suite (cmake/TestSuites.cmake), listed once the binary is built; until then
    # ctest shows one failing placeholder for the binary.
    set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -D "BINARY=$<TARGET_FILE:${name}>" -D "NAME=${name}"
                -D "WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}"
                -D "ENVIRONMENT=ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1"
                -D "OUTPUT=${suites_file}" -P "${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake"
        VERBATIM)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake"
        "if(EXISTS [=[${suites_file}]=])\n  include([=[${suites_file}]=])\nelse()\n"
        "  add_test([=[${name}_NOT_BUILT]=] [=[${name}_NOT_BUILT]=])\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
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
