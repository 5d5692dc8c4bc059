#!/usr/bin/env python3
# The include check: maps every C++ file of src/, platform/, host/ and module/ to its library by
# cmake/LibraryGraph.txt (the table the build reads its DEPENDS from) and fails on any quoted
# include that crosses to a library the including one does not build on.
"""Usage: CheckIncludeGraph.py [repository root]  (default: the folder above this script's)."""

import fnmatch
import os
import re
import sys

SCANNED_FOLDERS = ("src", "platform", "host", "module")
SOURCE_EXTENSIONS = (".h", ".cpp")
# Where a quoted include is looked for after the including file's own folder: the include roots
# the build gives the libraries, and the stand-in's internal headers.
INCLUDE_ROOTS = ("src", "platform/include", "platform/src")
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# Product code reaches the platform through this header only; the test-and-host side
# (Platform/Desktop.h) and the topic headers are not for it.
PRODUCT_FOLDERS = ("src/", "module/")
PLATFORM_HEADER = "Platform/Win32.h"


class GraphError(Exception):
    pass


def read_graph(path):
    """The libraries in table order: name -> (source entries, direct dependencies)."""
    libraries = {}
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = [field.strip() for field in line.split("|")]
            if len(fields) != 3 or not fields[0]:
                raise GraphError(f"{path}:{number}: expected '<library> | <sources> | <depends>'")
            name, sources, depends = fields[0], fields[1].split(), fields[2].split()
            if name in libraries:
                raise GraphError(f"{path}:{number}: {name} is declared twice")
            for dependency in depends:
                # Bottom-up order makes the graph acyclic by construction.
                if dependency not in libraries:
                    raise GraphError(f"{path}:{number}: {name} depends on {dependency}, which is not declared above it")
            libraries[name] = (sources, depends)
    return libraries


def closure(libraries):
    """Every library's set of the libraries it builds on, directly or not."""
    below = {}
    for name, (_, depends) in libraries.items():  # table order: dependencies come first
        reach = set(depends)
        for dependency in depends:
            reach |= below[dependency]
        below[name] = reach
    return below


def source_files(root):
    for folder in SCANNED_FOLDERS:
        for directory, subfolders, files in os.walk(os.path.join(root, folder)):
            subfolders.sort()
            for file in sorted(files):
                if file.endswith(SOURCE_EXTENSIONS):
                    yield os.path.relpath(os.path.join(directory, file), root).replace(os.sep, "/")


def owner_of(path, libraries):
    """The one library a file belongs to: a name pattern claims it before a folder does."""
    folder, name = path.rsplit("/", 1)
    by_pattern, by_folder = [], []
    for library, (entries, _) in libraries.items():
        for entry in entries:
            if entry.endswith("/**"):
                base = entry[:-3]
                if path.startswith(base + "/"):
                    by_folder.append(library)
            elif entry.endswith("/"):
                if folder == entry[:-1]:
                    by_folder.append(library)
            else:
                entry_folder, pattern = entry.rsplit("/", 1)
                if folder == entry_folder and fnmatch.fnmatchcase(name, pattern):
                    by_pattern.append(library)
    claims = by_pattern or by_folder
    if len(set(claims)) != 1:
        raise GraphError(f"{path}: belongs to {' and '.join(sorted(set(claims))) or 'no library'} in the graph")
    return claims[0]


def resolve(root, including, included):
    candidates = [os.path.join(os.path.dirname(including), included)]
    candidates += [os.path.join(include_root, included) for include_root in INCLUDE_ROOTS]
    for candidate in candidates:
        normal = os.path.normpath(candidate).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, normal)):
            return normal
    return None


def check(root):
    libraries = read_graph(os.path.join(root, "cmake", "LibraryGraph.txt"))
    below = closure(libraries)
    errors = []
    files = list(source_files(root))
    owners = {}
    for path in files:
        try:
            owners[path] = owner_of(path, libraries)
        except GraphError as error:
            errors.append(str(error))
    for library in libraries:
        # A contracts library is what lower libraries hold objects by: declarations only.
        if library.endswith("Contracts"):
            errors += [f"{path}: {library} holds headers only" for path, owner in owners.items()
                       if owner == library and not path.endswith(".h")]
    edges = set()
    includes = 0
    for path, library in owners.items():
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE_LINE.match(line)
                if not match:
                    continue
                includes += 1
                if (path.startswith(PRODUCT_FOLDERS) and match.group(1).startswith("Platform/")
                        and match.group(1) != PLATFORM_HEADER):
                    errors.append(f"{path}:{number}: product code includes the platform "
                                  f"through \"{PLATFORM_HEADER}\" only")
                target = resolve(root, path, match.group(1))
                if target is None:
                    errors.append(f"{path}:{number}: \"{match.group(1)}\" is not a file of the tree")
                    continue
                target_library = owners.get(target)
                if target_library is None or target_library == library:
                    continue
                edges.add((library, target_library))
                if target_library not in below[library]:
                    errors.append(f"{path}:{number}: includes \"{match.group(1)}\": {library} -> {target_library} "
                                  f"is not in the library graph")
    if errors:
        print("\n".join(errors))
        print(f"include graph: {len(errors)} error(s); the graph is cmake/LibraryGraph.txt, "
              "its map docs/architecture.md")
        return 1
    print(f"include graph: {len(files)} files, {includes} quoted includes, {len(edges)} library edges, "
          "all in the graph")
    return 0


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    try:
        return check(root)
    except GraphError as error:
        print(error)
        return 1


if __name__ == "__main__":
    sys.exit(main())
