#!/usr/bin/env python3
# Tests of the tree checks (CheckIncludeGraph.py, CheckTestBinaries.py) on a small repository made
# in a temporary folder: the clean tree passes, and each kind of fault fails with its message.
"""Usage: TreeChecksTest.py  (unittest's options apply)."""

import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import BuildTargets  # noqa: E402
INCLUDE_CHECK = os.path.join(HERE, "CheckIncludeGraph.py")
BUILT_FILES_CHECK = os.path.join(HERE, "CheckTestBinaries.py")

GRAPH = """\
# The fixture's graph.
Platform | platform/** |
Base     | src/Base/   | Platform
Middle   | src/Middle/ | Base
Side     | src/Side/   | Base
Top      | src/Top/    | Middle
Future   | src/Future/ | Top
"""

# The test binaries' lines: MiddleTests is made on line 2, TopTests on line 4.
TESTS_CMAKE = """\
# Fixture test binaries.
orvik_add_test_binary(MiddleTests FOLDERS Middle LIBRARIES Middle)
# The top binary reads two folders.
orvik_add_test_binary(TopTests
    FOLDERS Top Top/Views
    LIBRARIES Top)
"""

BENCH_CMAKE = """\
add_executable(TopBench "${CMAKE_CURRENT_SOURCE_DIR}/Top/TopBench.cpp")
orvik_link_whole(TopBench Top)
"""

FUZZ_CMAKE = """\
set(fixture_fuzz_targets Base Middle)
set(fixture_fuzz_library_Middle Middle)
foreach(target IN LISTS fixture_fuzz_targets)
    set(library Base)
    if(DEFINED fixture_fuzz_library_${target})
        set(library ${fixture_fuzz_library_${target}})
    endif()
    if(ORVIK_BUILD_TESTS)
        add_executable(${target}Replay ${target}Fuzzer.cpp)
        target_include_directories(${target}Replay PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
        orvik_link_whole(${target}Replay ${library})
    endif()
endforeach()
"""

CLEAN_TREE = {
    "cmake/LibraryGraph.txt": GRAPH,
    "platform/include/Platform/Win32.h": "#pragma once\n",
    "platform/include/Platform/Desktop.h": '#pragma once\n#include "Platform/Win32.h"\n',
    "platform/src/Window.cpp": '#include "Platform/Win32.h"\n',
    "src/Base/Base.h": '#pragma once\n#include "Platform/Win32.h"\n',
    "src/Middle/Middle.h": '#pragma once\n#include "Base/Base.h"\n',
    "src/Side/Side.h": '#pragma once\n#include "Base/Base.h"\n',
    "src/Top/Top.h": '#pragma once\n#include "Middle/Middle.h"\n',
    "src/Top/Top.cpp": '#include "Top.h"\n',
    "tests/CMakeLists.txt": TESTS_CMAKE,
    "tests/SanitizerDefaults.cpp": "",
    "tests/Support/TemporaryFolder.h": "#pragma once\n",
    "tests/Middle/MiddleTestSupport.h": '#pragma once\n#include "Base/Base.h"\n',
    "tests/Middle/MiddleTest.cpp": ('#include "Middle/Middle.h"\n#include "MiddleTestSupport.h"\n'
                                    '#include "Platform/Desktop.h"\n#include "Support/TemporaryFolder.h"\n'),
    # A test header of the binary below, and a library reached through the one linked.
    "tests/Top/TopTest.cpp": '#include "Base/Base.h"\n#include "Middle/MiddleTestSupport.h"\n#include "Top/Top.h"\n',
    "tests/Top/Views/ViewTest.cpp": '#include "../../Top/TopTestSupport.h"\n',
    "tests/Top/TopTestSupport.h": '#pragma once\n#include "Top/Top.h"\n',
    "bench/CMakeLists.txt": BENCH_CMAKE,
    "bench/Top/TopBench.cpp": '#include "Top/Top.h"\n',
    "fuzz/CMakeLists.txt": FUZZ_CMAKE,
    "fuzz/FuzzSupport.h": '#pragma once\n#include "Base/Base.h"\n',
    "fuzz/BaseFuzzer.cpp": '#include "FuzzSupport.h"\n',
    "fuzz/MiddleFuzzer.cpp": '#include "FuzzSupport.h"\n#include "Middle/Middle.h"\n',
}


class FixtureTree(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="tree-checks-")
        self.addCleanup(folder.cleanup)
        self.root = folder.name
        # The build's own helpers, so that orvik_add_test_binary is read from its real text.
        os.makedirs(os.path.join(self.root, "cmake"))
        shutil.copy(os.path.join(HERE, "OrvikBuild.cmake"), os.path.join(self.root, "cmake"))
        for path, text in CLEAN_TREE.items():
            self.write(path, text)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as file:
            file.write(text)

    def run_check(self, script):
        result = subprocess.run([sys.executable, "-B", script, self.root], capture_output=True, text=True,
                                check=False)
        self.assertEqual(result.stderr, "")
        return result.returncode, result.stdout.splitlines()

    def assert_fails_with(self, script, message):
        code, lines = self.run_check(script)
        self.assertEqual(code, 1, "\n".join(lines))
        self.assertIn(message, lines)

    def assert_passes(self, script):
        code, lines = self.run_check(script)
        self.assertEqual(code, 0, "\n".join(lines))
        return lines


class CleanTreeTest(FixtureTree):
    def test_both_checks_pass_and_count_every_file(self):
        self.assertEqual(self.assert_passes(INCLUDE_CHECK), [
            "include graph: 8 product files and 11 files of tests, benchmarks and fuzz targets, 22 quoted "
            "includes, 4 library edges used, all in the graph; every declared edge used (not judged yet, "
            "without files: Future)"])
        self.assertEqual(self.assert_passes(BUILT_FILES_CHECK), [
            "built files: all 11 files of tests, benchmarks and fuzz targets (3 test files) built by the 5 "
            "targets of their CMake files"])


class WrongIncludeTest(FixtureTree):
    def test_product_file_including_a_library_it_does_not_build_on(self):
        self.write("src/Side/Side.h", '#pragma once\n#include "Base/Base.h"\n#include "Middle/Middle.h"\n')
        self.assert_fails_with(INCLUDE_CHECK,
                               'src/Side/Side.h:3: includes "Middle/Middle.h": Side -> Middle is not in the '
                               'library graph')

    def test_product_file_including_a_test_and_host_platform_header(self):
        self.write("src/Base/Base.h", '#pragma once\n#include "Platform/Desktop.h"\n')
        self.assert_fails_with(INCLUDE_CHECK,
                               'src/Base/Base.h:2: product code includes the platform through "Platform/Win32.h" only')

    def test_files_of_test_bench_and_fuzz_targets_including_a_library_they_do_not_link(self):
        cases = [
            ("tests/Middle/MiddleTest.cpp", '#include "Top/Top.h"\n',
             'tests/Middle/MiddleTest.cpp:1: includes "Top/Top.h" of Top, which MiddleTests '
             '(tests/CMakeLists.txt:2) does not link: it links Middle, which does not build on Top'),
            ("bench/Top/TopBench.cpp", '#include "Side/Side.h"\n',
             'bench/Top/TopBench.cpp:1: includes "Side/Side.h" of Side, which TopBench (bench/CMakeLists.txt:1) '
             'does not link: it links Top, which does not build on Side'),
            # The fuzz targets' libraries come from a loop over variables, as in the real fuzz/.
            ("fuzz/BaseFuzzer.cpp", '#include "Middle/Middle.h"\n',
             'fuzz/BaseFuzzer.cpp:1: includes "Middle/Middle.h" of Middle, which BaseReplay '
             '(fuzz/CMakeLists.txt:9) does not link: it links Base, which does not build on Middle'),
        ]
        for path, text, message in cases:
            with self.subTest(path=path):
                original = CLEAN_TREE[path]
                self.write(path, text)
                self.assert_fails_with(INCLUDE_CHECK, message)
                self.write(path, original)

    def test_test_header_bringing_a_library_the_including_binary_does_not_link(self):
        # The header is right for its own binary and wrong for the binary below that includes it:
        # the fault is reported at the header's line, for the binary that compiles it.
        self.write("tests/Middle/MiddleTest.cpp", '#include "Top/TopTestSupport.h"\n')
        self.assert_fails_with(INCLUDE_CHECK,
                               'tests/Top/TopTestSupport.h:2: includes "Top/Top.h" of Top, which MiddleTests '
                               '(tests/CMakeLists.txt:2) does not link (it compiles this file through '
                               'tests/Middle/MiddleTest.cpp): it links Middle, which does not build on Top')

    def test_include_of_no_file_of_the_tree(self):
        self.write("tests/Top/TopTest.cpp", '#include "Top/Missing.h"\n')
        self.assert_fails_with(INCLUDE_CHECK, 'tests/Top/TopTest.cpp:1: "Top/Missing.h" is not a file of the tree')


class UnbuiltFileTest(FixtureTree):
    def test_test_file_in_a_folder_no_binary_lists(self):
        self.write("tests/Top/Gestures/GestureTest.cpp", '#include "Top/Top.h"\n')
        self.assert_fails_with(BUILT_FILES_CHECK,
                               'tests/Top/Gestures/GestureTest.cpp: belongs to no test binary, so it is never built '
                               'or run: add "Top/Gestures" to the FOLDERS of the orvik_add_test_binary call in '
                               'tests/CMakeLists.txt whose LIBRARIES it tests (TopTests builds tests/Top/), or move '
                               'the file into a folder listed there')
        # Its folder listed, it is built.
        self.write("tests/CMakeLists.txt", TESTS_CMAKE.replace("Top/Views", "Top/Views Top/Gestures"))
        self.assert_passes(BUILT_FILES_CHECK)

    def test_source_and_header_that_nothing_compiles(self):
        cases = [
            ("bench/Top/UnusedBench.cpp",
             "bench/Top/UnusedBench.cpp: is a source that no target of bench/CMakeLists.txt compiles, nor includes "
             "from a file it compiles: add it to a target's sources, or remove it"),
            ("tests/Middle/UnusedSupport.h",
             "tests/Middle/UnusedSupport.h: is a header that no target of tests/CMakeLists.txt compiles, nor "
             "includes from a file it compiles: add it to a target's sources, or remove it"),
        ]
        for path, message in cases:
            with self.subTest(path=path):
                self.write(path, "\n")
                self.assert_fails_with(BUILT_FILES_CHECK, message)
                os.remove(os.path.join(self.root, path))


class UnusedEdgeTest(FixtureTree):
    def replace_graph_line(self, old, new):
        self.assertIn(old, GRAPH)
        self.write("cmake/LibraryGraph.txt", GRAPH.replace(old, new))

    def test_edge_that_no_include_uses(self):
        self.replace_graph_line("Top      | src/Top/    | Middle", "Top      | src/Top/    | Middle Side")
        self.assert_fails_with(INCLUDE_CHECK,
                               "cmake/LibraryGraph.txt:6: Top -> Side is declared but unused: no file of Top includes "
                               "a header of Side or of a library it reaches only through Side: remove the edge, or, "
                               "if it is needed at link time only or declared ahead of its code, write it \"(Side)\" "
                               "with the reason in a comment above the line")

    def test_edge_used_only_through_the_libraries_it_brings(self):
        # Top includes Base alone: Middle is the only way it reaches Base, so Top -> Middle is used;
        # with Side beside it, Base comes through either and neither edge is needed.
        self.write("src/Top/Top.h", '#pragma once\n#include "Base/Base.h"\n')
        self.assert_passes(INCLUDE_CHECK)
        self.replace_graph_line("Top      | src/Top/    | Middle", "Top      | src/Top/    | Middle Side")
        code, lines = self.run_check(INCLUDE_CHECK)
        self.assertEqual(code, 1)
        self.assertEqual([line.split(" is declared")[0] for line in lines if "is declared but unused" in line],
                         ["cmake/LibraryGraph.txt:6: Top -> Middle", "cmake/LibraryGraph.txt:6: Top -> Side"])

    def test_edge_in_parentheses_is_excused_until_an_include_uses_it(self):
        self.replace_graph_line("Top      | src/Top/    | Middle", "Top      | src/Top/    | Middle (Side)")
        self.assert_passes(INCLUDE_CHECK)
        self.write("src/Top/Top.cpp", '#include "Side/Side.h"\n')
        self.assert_fails_with(INCLUDE_CHECK,
                               "cmake/LibraryGraph.txt:6: Top -> (Side) is marked as shown by no include, but a file "
                               "of Top includes what it reaches through Side: drop the parentheses and their comment")

    def test_edges_of_libraries_without_files_are_not_judged(self):
        self.write("cmake/LibraryGraph.txt", GRAPH + "Later    | src/Later/  | Side\n"
                   "Top2     | src/Top2/   | Later\n")
        self.write("src/Top2/Top2.h", '#pragma once\n#include "Side/Side.h"\n')
        lines = self.assert_passes(INCLUDE_CHECK)
        self.assertIn("(not judged yet, without files: Future, Later)", lines[0])


class CMakeReaderTest(FixtureTree):
    """The interpreter on the forms the read files may use, beyond those of the fixture's tree."""

    def read(self, text):
        self.write("tests/CMakeLists.txt", text)
        return BuildTargets.read_targets(self.root, {"Base": [], "Middle": ["Base"], "Top": ["Middle"]})

    def test_functions_macros_lists_and_conditions(self):
        targets = self.read(textwrap.dedent("""\
            # A function with cmake_parse_arguments(PARSE_ARGV), a macro, and list and file commands.
            function(fixture_binary name)
                cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINKS")
                add_executable(${name} ${ARG_SOURCES})
                target_link_libraries(${name} PRIVATE ${ARG_LINKS})
            endfunction()
            macro(fixture_files result)
                file(GLOB ${result} CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Middle/*.cpp")
            endmacro()
            fixture_files(middle_files)
            list(APPEND middle_files [=[Top/TopTest.cpp]=] "Top/Views/ViewTest.cpp")
            list(FILTER middle_files EXCLUDE REGEX "View")
            if(NOT DEFINED middle_files)
                fixture_binary(Never SOURCES Never.cpp)
            elseif(ORVIK_BUILD_TESTS)
                fixture_binary(Made SOURCES ${middle_files} LINKS Middle "Top")
            else()
                fixture_binary(Never SOURCES Never.cpp)
            endif()
            foreach(variant IN ITEMS One Two)
                add_library(Probe${variant} SHARED "Support/Probe${variant}.cpp")
                target_include_directories(Probe${variant} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
            endforeach()
            orvik_graph_depends(top_libraries Top)
            orvik_link_whole(ProbeOne ${top_libraries})
            """))
        self.assertEqual(sorted(name for name, target in targets.items() if target.where.startswith("tests/")),
                         ["Made", "ProbeOne", "ProbeTwo"])
        self.assertEqual(targets["Made"].sources, ["tests/Middle/MiddleTest.cpp", "tests/Top/TopTest.cpp"])
        self.assertEqual(targets["Made"].links, [("Middle", "PRIVATE"), ("Top", "PRIVATE")])
        self.assertEqual(targets["Made"].where, "tests/CMakeLists.txt:16")
        self.assertEqual(targets["ProbeTwo"].sources, ["tests/Support/ProbeTwo.cpp"])
        self.assertEqual(targets["ProbeTwo"].include_dirs, [("tests", "PUBLIC")])
        self.assertEqual(targets["ProbeOne"].links, [("Middle", "PRIVATE")])

    def test_form_it_cannot_follow_fails_the_check(self):
        self.write("tests/CMakeLists.txt", "foreach(index RANGE 3)\nendforeach()\n")
        self.assert_fails_with(INCLUDE_CHECK, "tests/CMakeLists.txt:1: foreach(RANGE) is beyond what the checks read")


if __name__ == "__main__":
    unittest.main()
