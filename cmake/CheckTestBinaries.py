#!/usr/bin/env python3
# The built-files check: every C++ file of tests/, bench/ and fuzz/ is compiled by a target of their
# CMake files, so no test is left out of every test binary and never run.
"""Usage: CheckTestBinaries.py [repository root]  (default: the folder above this script's).

A file is compiled when it is a source of a target that tests/, bench/ or fuzz/ make
(cmake/BuildTargets.py reads them), or is included by such a file. A test binary takes the *.cpp
files of the folders its orvik_add_test_binary call lists in FOLDERS, not those of their
subfolders: a test in a folder no call lists is built by nothing."""

import os
import sys

sys.dont_write_bytecode = True  # run from the source tree: leave no cache beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import BuildTargets  # noqa: E402
import CheckIncludeGraph  # noqa: E402


def nearest_binary(path, compiled):
    """The target that compiles the sources of the closest folder above <path>'s, if any."""
    folder = os.path.dirname(path)
    while "/" in folder:
        folder = os.path.dirname(folder)
        for other, users in sorted(compiled.items()):
            if os.path.dirname(other) == folder and other.endswith(".cpp"):
                return folder, sorted(users)[0]
    return None, None


def advice(path, compiled):
    tree = path.split("/", 1)[0]
    if tree == "tests" and path.endswith("Test.cpp"):
        folder = os.path.dirname(path).removeprefix("tests/")
        above, binary = nearest_binary(path, compiled)
        hint = f" ({binary} builds {above}/)" if binary else ""
        return (f"belongs to no test binary, so it is never built or run: add \"{folder}\" to the FOLDERS "
                f"of the orvik_add_test_binary call in tests/CMakeLists.txt whose LIBRARIES it tests{hint}, "
                "or move the file into a folder listed there")
    what = "source" if path.endswith(".cpp") else "header"
    return (f"is a {what} that no target of {tree}/CMakeLists.txt compiles, nor includes from a file it compiles: "
            "add it to a target's sources, or remove it")


def check(root):
    graph = CheckIncludeGraph.Graph(os.path.join(root, CheckIncludeGraph.GRAPH))
    tree = CheckIncludeGraph.Tree(root)
    targets = BuildTargets.read_targets(root, graph.depends)
    compiled = CheckIncludeGraph.compiled_files(tree, targets, CheckIncludeGraph.TargetLinks(targets, graph))
    files = list(CheckIncludeGraph.source_files(root, BuildTargets.TARGET_TREES))
    errors = [f"{path}: {advice(path, compiled)}" for path in files if path not in compiled]
    if errors:
        print("\n".join(errors))
        print(f"built files: {len(errors)} of {len(files)} files of tests, benchmarks and fuzz targets "
              "built by no target")
        return 1
    tests = sum(1 for path in files if path.endswith("Test.cpp"))
    print(f"built files: all {len(files)} files of tests, benchmarks and fuzz targets ({tests} test files) "
          f"built by the {len(targets)} targets of their CMake files")
    return 0


if __name__ == "__main__":
    sys.exit(CheckIncludeGraph.main(check))
