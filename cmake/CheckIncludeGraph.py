#!/usr/bin/env python3
# The include check: every quoted include of the product (src/, platform/, host/, module/) follows
# cmake/LibraryGraph.txt, every include of tests/, bench/ and fuzz/ reaches only what its targets
# link, and every declared edge of the graph is used.
"""Usage: CheckIncludeGraph.py [repository root]  (default: the folder above this script's).

A product file belongs to one library of the graph and may include the libraries it builds on. A
file of tests/, bench/ or fuzz/ belongs to the targets that compile it, as their CMake files make
them (cmake/BuildTargets.py reads them): their sources, and the files of those trees that the
sources include. It may include what the graph libraries its targets link build on, and the
platform's test-and-host headers. An edge A -> B of the graph is used when a file of A includes a
header of B, or of a library that A reaches only through B. An edge that no include uses is reported
unless it is in parentheses ("(B)" in the depends column, with the reason in a comment above it):
needed at link time only, or declared ahead of the code that will include it. A parenthesised edge
that an include uses is reported too, so the mark goes when the code arrives."""

import fnmatch
import os
import re
import sys

sys.dont_write_bytecode = True  # run from the source tree: leave no cache beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import BuildTargets  # noqa: E402

PRODUCT_TREES = ("src", "platform", "host", "module")
SOURCE_EXTENSIONS = (".h", ".cpp")
# Where a quoted include is looked for after the including file's own folder (and, in tests/,
# bench/ and fuzz/, the include folders of its target): the folders the product libraries give
# whoever links them, and the stand-in's internal headers. An include found in none is reported.
INCLUDE_ROOTS = ("src", "platform/include", "platform/src", "host")
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# Product code reaches the platform through this header only; the test-and-host side
# (Platform/Desktop.h) and the topic headers are not for it.
PRODUCT_FOLDERS = ("src/", "module/")
PLATFORM_HEADER = "Platform/Win32.h"
GRAPH = "cmake/LibraryGraph.txt"
# A dependency that no include shows, in parentheses: needed at link time only (its static
# registrations, say) or declared ahead of the code that will include it.
UNSEEN_DEPENDENCY = re.compile(r"\((\w+)\)$")


class GraphError(Exception):
    pass


class Graph:
    """The libraries in table order: their source entries, direct dependencies (with those in
    parentheses, which <unseen> names again), the line that declares each, and what each builds
    on directly or not."""

    def __init__(self, path):
        self.sources, self.depends, self.unseen, self.lines = {}, {}, {}, {}
        with open(path, encoding="utf-8") as table:
            for number, line in enumerate(table, 1):
                if not line.strip() or line.lstrip().startswith("#"):
                    continue
                fields = [field.strip() for field in line.split("|")]
                if len(fields) != 3 or not fields[0]:
                    raise GraphError(f"{GRAPH}:{number}: expected '<library> | <sources> | <depends>'")
                name = fields[0]
                if name in self.sources:
                    raise GraphError(f"{GRAPH}:{number}: {name} is declared twice")
                marked = {word: UNSEEN_DEPENDENCY.match(word) for word in fields[2].split()}
                depends = [match.group(1) if match else word for word, match in marked.items()]
                for dependency in depends:
                    # Bottom-up order makes the graph acyclic by construction.
                    if dependency not in self.sources:
                        raise GraphError(f"{GRAPH}:{number}: {name} depends on {dependency}, "
                                         "which is not declared above it")
                self.sources[name], self.depends[name], self.lines[name] = fields[1].split(), depends, number
                self.unseen[name] = {match.group(1) for match in marked.values() if match}
        self.below = {}
        for name, depends in self.depends.items():  # table order: dependencies come first
            self.below[name] = set(depends).union(*(self.below[dependency] for dependency in depends))

    def reach(self, libraries):
        """The libraries given and everything they build on."""
        return set(libraries).union(*(self.below[library] for library in libraries))


def source_files(root, trees):
    for folder in trees:
        for directory, subfolders, files in os.walk(os.path.join(root, folder)):
            subfolders.sort()
            for file in sorted(files):
                if file.endswith(SOURCE_EXTENSIONS):
                    yield os.path.relpath(os.path.join(directory, file), root).replace(os.sep, "/")


def owner_of(path, graph):
    """The one library a file belongs to: a name pattern claims it before a folder does."""
    folder, name = path.rsplit("/", 1)
    by_pattern, by_folder = [], []
    for library, entries in graph.sources.items():
        for entry in entries:
            if entry.endswith("/**"):
                if path.startswith(entry[:-3] + "/"):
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


class Tree:
    """The files of the repository and their quoted includes, read once."""

    def __init__(self, root):
        self.root = root
        self.cache = {}

    def includes(self, path):
        """(line number, included name) of each quoted include of a file."""
        if path not in self.cache:
            found = []
            with open(os.path.join(self.root, path), encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE_LINE.match(line)
                    if match:
                        found.append((number, match.group(1)))
            self.cache[path] = found
        return self.cache[path]

    def resolve(self, including, included, folders=()):
        candidates = [os.path.join(os.path.dirname(including), included)]
        candidates += [os.path.join(folder, included) for folder in (*folders, *INCLUDE_ROOTS)]
        for candidate in candidates:
            normal = os.path.normpath(candidate).replace(os.sep, "/")
            if os.path.isfile(os.path.join(self.root, normal)):
                return normal
        return None


def in_target_trees(path):
    return path.split("/", 1)[0] in BuildTargets.TARGET_TREES


class TargetLinks:
    """What a target of tests/, bench/ or fuzz/ links and sees: the graph libraries it names
    (directly or through a target of those trees that passes them on), everything they build on,
    and its include folders."""

    def __init__(self, targets, graph):
        self.targets, self.graph = targets, graph
        self.named, self.allowed, self.folders = {}, {}, {}
        for name in targets:
            named, folders = self.collect(name, set())
            self.named[name] = sorted(named, key=list(graph.sources).index)
            self.allowed[name] = graph.reach(named)
            self.folders[name] = folders

    def collect(self, name, seen, passed_on_only=False):
        target = self.targets[name]
        seen.add(name)
        named = set()
        folders = [folder for folder, visibility in target.include_dirs
                   if not passed_on_only or visibility != "PRIVATE"]
        for item, visibility in target.links:
            if passed_on_only and visibility == "PRIVATE":
                continue
            if item in self.graph.sources:
                named.add(item)
            elif item in self.targets and item not in seen:
                more, more_folders = self.collect(item, seen, passed_on_only=True)
                named |= more
                folders += more_folders
        return named, folders

    def describe(self, name):
        return f"{name} ({self.targets[name].where})"


def compiled_files(tree, targets, links):
    """file -> {target: the source through which the target compiles it} for the files of tests/,
    bench/ and fuzz/ that some target compiles: its sources and what they include there."""
    compiled = {}
    for name, target in targets.items():
        pending = [(source, source) for source in target.sources
                   if in_target_trees(source) and source.endswith(SOURCE_EXTENSIONS)
                   and os.path.isfile(os.path.join(tree.root, source))]
        while pending:
            path, through = pending.pop()
            if name in compiled.setdefault(path, {}):
                continue
            compiled[path][name] = through
            for _, included in tree.includes(path):
                target_file = tree.resolve(path, included, links.folders[name])
                if target_file is not None and in_target_trees(target_file):
                    pending.append((target_file, through))
    return compiled


def check_product(tree, graph, errors):
    """The product's files by library, and the library edges their includes use."""
    owners = {}
    files = list(source_files(tree.root, PRODUCT_TREES))
    for path in files:
        try:
            owners[path] = owner_of(path, graph)
        except GraphError as error:
            errors.append(str(error))
    for library in graph.sources:
        # A contracts library is what lower libraries hold objects by: declarations only.
        if library.endswith("Contracts"):
            errors += [f"{path}: {library} holds headers only" for path, owner in owners.items()
                       if owner == library and not path.endswith(".h")]
    used = set()
    for path, library in owners.items():
        for number, included in tree.includes(path):
            if path.startswith(PRODUCT_FOLDERS) and included.startswith("Platform/") and included != PLATFORM_HEADER:
                errors.append(f"{path}:{number}: product code includes the platform "
                              f"through \"{PLATFORM_HEADER}\" only")
            target = tree.resolve(path, included)
            if target is None:
                errors.append(f"{path}:{number}: \"{included}\" is not a file of the tree")
                continue
            target_library = owners.get(target)
            if target_library is None or target_library == library:
                continue
            used.add((library, target_library))
            if target_library not in graph.below[library]:
                errors.append(f"{path}:{number}: includes \"{included}\": {library} -> {target_library} "
                              f"is not in the library graph")
    return owners, used


def check_targets(tree, graph, owners, errors):
    """The includes of every file of tests/, bench/ and fuzz/ that a target compiles, against
    what that target links. Returns the number of such files."""
    targets = BuildTargets.read_targets(tree.root, graph.depends)
    links = TargetLinks(targets, graph)
    compiled = compiled_files(tree, targets, links)
    # One message for each include line, naming the targets it is wrong for.
    unresolved, wrong = {}, {}
    for path in sorted(compiled):
        for name, through in compiled[path].items():
            for number, included in tree.includes(path):
                target_file = tree.resolve(path, included, links.folders[name])
                if target_file is None:
                    unresolved[(path, number)] = included
                    continue
                library = owners.get(target_file)
                if library is not None and library not in links.allowed[name]:
                    wrong.setdefault((path, number, included, library), []).append((name, through))
    errors += [f"{path}:{number}: \"{included}\" is not a file of the tree"
               for (path, number), included in sorted(unresolved.items())]
    for (path, number, included, library), users in sorted(wrong.items()):
        name, through = users[0]
        linked = links.named[name]
        via = "" if through == path else f" (it compiles this file through {through})"
        more = f" (and {len(users) - 1} more target{'s' if len(users) > 2 else ''})" if len(users) > 1 else ""
        errors.append(f"{path}:{number}: includes \"{included}\" of {library}, which {links.describe(name)}{more} "
                      f"does not link{via}: it links {', '.join(linked) or 'no library of the graph'}, which "
                      f"{'do' if len(linked) > 1 else 'does'} not build on {library}")
    return len(compiled)


def unused_edges(graph, owners, used):
    """(errors, libraries not judged): the declared edges that no include of the product uses."""
    with_files = set(owners.values())
    errors, waiting = [], set()
    for library, depends in graph.depends.items():
        if library not in with_files:
            waiting.add(library)
            continue
        reached = {target for source, target in used if source == library}
        for dependency in depends:
            if dependency not in with_files:
                waiting.add(dependency)
                continue
            # What this library reaches through its other dependencies does not need this one.
            elsewhere = graph.reach([other for other in depends if other != dependency])
            through = graph.reach([dependency]) - elsewhere
            needed = dependency in reached or bool(reached & through)
            if dependency in graph.unseen[library]:
                if needed:
                    errors.append(f"{GRAPH}:{graph.lines[library]}: {library} -> ({dependency}) is marked as "
                                  f"shown by no include, but a file of {library} includes what it reaches through "
                                  f"{dependency}: drop the parentheses and their comment")
                continue
            if not needed:
                errors.append(f"{GRAPH}:{graph.lines[library]}: {library} -> {dependency} is declared but unused: "
                              f"no file of {library} includes a header of {dependency} or of a library it reaches "
                              f"only through {dependency}: remove the edge, or, if it is needed at link time only or "
                              f"declared ahead of its code, write it \"({dependency})\" with the reason in a comment "
                              "above the line")
    return errors, sorted(waiting)


def check(root):
    graph = Graph(os.path.join(root, GRAPH))
    tree = Tree(root)
    errors = []
    owners, used = check_product(tree, graph, errors)
    target_files = check_targets(tree, graph, owners, errors)
    edge_errors, waiting = unused_edges(graph, owners, used)
    errors += edge_errors
    if errors:
        print("\n".join(errors))
        print(f"include graph: {len(errors)} error(s); the graph is {GRAPH}, its map docs/architecture.md; "
              "a file of tests/, bench/ or fuzz/ may include what the libraries its target links build on "
              "(the LIBRARIES of orvik_add_test_binary in tests/CMakeLists.txt, the links in bench/ and fuzz/)")
        return 1
    includes = sum(len(found) for found in tree.cache.values())
    print(f"include graph: {len(owners)} product files and {target_files} files of tests, benchmarks and "
          f"fuzz targets, {includes} quoted includes, {len(used)} library edges used, all in the graph; "
          f"every declared edge used (not judged yet, without files: {', '.join(waiting) or 'none'})")
    return 0


def main(run_check=None):
    """Runs a tree check on the repository named on the command line: its exit status."""
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    try:
        return (run_check or check)(root)
    except (GraphError, BuildTargets.CMakeError) as error:
        print(error)
        return 1


if __name__ == "__main__":
    sys.exit(main())
