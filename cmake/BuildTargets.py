# The targets that the CMake files of tests/, bench/ and fuzz/ make: their sources, the libraries they
# link and their include folders, read by running those files' commands in a small interpreter.
"""Reads the test, benchmark and fuzz targets from the CMake files themselves, so the checks follow
what the build makes without a table of their own.

The interpreter knows the commands that make and fill targets (add_executable, add_library,
target_sources, target_link_libraries, target_include_directories), the ones that compute their
arguments (set, unset, list(APPEND, REMOVE_ITEM, FILTER), file(GLOB, GLOB_RECURSE),
cmake_parse_arguments, if, foreach, function, macro, return, add_subdirectory) and, natively, the
build's own orvik_link_whole and orvik_graph_depends. It runs the functions that
cmake/OrvikBuild.cmake and the read files define (orvik_add_test_binary, orvik_add_benchmark ...)
from their own text. Every other command changes no target and is skipped; a form of a known
command that it cannot follow fails the check rather than guess. Every ORVIK_BUILD_* option is on,
so the targets of every configuration are read, and a condition it cannot evaluate takes its branch.
"""

import fnmatch
import os
import re

# The folders whose files the build compiles into test, benchmark and fuzz targets.
TARGET_TREES = ("tests", "bench", "fuzz")
FUNCTION_DEFINITIONS = "cmake/OrvikBuild.cmake"
OPTIONS_ON = ("ORVIK_BUILD_TESTS", "ORVIK_BUILD_BENCH", "ORVIK_BUILD_FUZZERS")

TOKEN = re.compile(
    r"""(?P<space>\s+)
      | (?P<bracket_comment>\#\[(?P<comment_level>=*)\[.*?\](?P=comment_level)\])
      | (?P<comment>\#[^\n]*)
      | (?P<open>\() | (?P<close>\))
      | (?P<quoted>"(?:\\.|[^"\\])*")
      | (?P<bracket>\[(?P<bracket_level>=*)\[.*?\](?P=bracket_level)\])
      | (?P<unquoted>(?:\\.|[^\s()"\\\#])+)""",
    re.S | re.X)
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*$")
VARIABLE_REFERENCE = re.compile(r"\$\{([^${}]*)\}")
ENVIRONMENT_REFERENCE = re.compile(r"\$(?:ENV|CACHE)\{[^}]*\}")
ESCAPE = re.compile(r"\\(.)", re.S)
LIST_SEPARATOR = re.compile(r"(?<!\\);")
FALSE_CONSTANTS = ("", "0", "OFF", "NO", "FALSE", "N", "IGNORE", "NOTFOUND")
TRUE_CONSTANTS = ("1", "ON", "YES", "TRUE", "Y")
TARGET_KINDS = ("STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "EXCLUDE_FROM_ALL", "WIN32", "MACOSX_BUNDLE")
VISIBILITIES = ("PRIVATE", "PUBLIC", "INTERFACE", "LINK_PRIVATE", "LINK_PUBLIC", "LINK_INTERFACE_LIBRARIES")
INCLUDE_KEYWORDS = ("SYSTEM", "BEFORE", "AFTER")
BLOCKS = {"if": "endif", "foreach": "endforeach", "while": "endwhile", "function": "endfunction", "macro": "endmacro"}


class CMakeError(Exception):
    pass


class Command:
    def __init__(self, name, arguments, path, line):
        self.name, self.arguments, self.path, self.line = name, arguments, path, line

    def where(self):
        return f"{self.path}:{self.line}"


class Target:
    """A target as the read files make it: repository-relative sources and include folders, and the
    link items with their visibility (PRIVATE for the plain signature of a program)."""

    def __init__(self, name, kind, where):
        self.name, self.kind, self.where = name, kind, where
        self.sources = []
        self.links = []
        self.include_dirs = []


class FunctionReturn(Exception):
    pass


def parse(text, path):
    """The commands of a CMake file, each with its raw arguments: (kind, text) pairs."""
    commands = []
    position, line, name, arguments, depth, start = 0, 1, None, None, 0, 0
    while position < len(text):
        match = TOKEN.match(text, position)
        if not match:
            raise CMakeError(f"{path}:{line}: cannot read the CMake text here")
        kind = next(group for group in ("space", "bracket_comment", "comment", "open", "close", "quoted",
                                        "bracket", "unquoted") if match.group(group) is not None)
        token = match.group(0)
        if arguments is None:
            if kind == "unquoted" and IDENTIFIER.match(token):
                name, start = token, line
            elif kind == "open" and name is not None:
                arguments, depth = [], 1
            elif kind not in ("space", "comment", "bracket_comment"):
                raise CMakeError(f"{path}:{line}: expected a command")
        elif kind == "open":
            depth += 1
            arguments.append(("unquoted", "("))
        elif kind == "close":
            depth -= 1
            if depth == 0:
                commands.append(Command(name.lower(), arguments, path, start))
                name, arguments = None, None
            else:
                arguments.append(("unquoted", ")"))
        elif kind == "quoted":
            arguments.append(("quoted", token[1:-1]))
        elif kind == "bracket":
            level = len(match.group("bracket_level"))
            arguments.append(("bracket", token[2 + level:-2 - level].removeprefix("\n")))
        elif kind == "unquoted":
            arguments.append(("unquoted", token))
        line += token.count("\n")
        position = match.end()
    if arguments is not None:
        raise CMakeError(f"{path}:{start}: {name}( is not closed")
    return commands


def block_end(commands, index):
    """The index of the command that closes the block opened at <index>."""
    opener = commands[index].name
    depth = 0
    for position in range(index, len(commands)):
        name = commands[position].name
        if name == opener:
            depth += 1
        elif name == BLOCKS[opener]:
            depth -= 1
            if depth == 0:
                return position
    raise CMakeError(f"{commands[index].where()}: {opener}() has no {BLOCKS[opener]}()")


def split_list(value):
    return [item for item in LIST_SEPARATOR.split(value) if item]


def truth(word, variables):
    """if(<word>): True, False, or None where the interpreter cannot tell."""
    value = variables.get(word, word) if IDENTIFIER.match(word) else word
    if value.upper() in TRUE_CONSTANTS or re.fullmatch(r"[0-9.]*[1-9][0-9.]*", value):
        return True
    if value.upper() in FALSE_CONSTANTS or value.upper().endswith("-NOTFOUND"):
        return False
    return True if word in variables else None


def condition(arguments, variables):
    """An if() condition, on arguments already expanded: True, False, or None when unknown."""
    if arguments[:1] == ["NOT"]:
        inner = condition(arguments[1:], variables)
        return None if inner is None else not inner
    if len(arguments) == 2 and arguments[0] == "DEFINED":
        return arguments[1] in variables
    if len(arguments) == 1:
        return truth(arguments[0], variables)
    return None


class Interpreter:
    def __init__(self, root, graph_depends):
        self.root = root
        self.graph_depends = graph_depends
        self.targets = {}
        self.functions = {}
        # Where the function calls being run were made: a target made inside a function is
        # reported at the call in the read file (an orvik_add_test_binary line, say).
        self.calls = []

    # Paths ------------------------------------------------------------------------------------

    def relative(self, path, variables):
        """A path of the tree relative to the repository, or None for one outside it or made at
        generation time (a generator expression)."""
        if "$<" in path or not path:
            return None
        absolute = os.path.normpath(os.path.join(variables["CMAKE_CURRENT_SOURCE_DIR"], path))
        relative = os.path.relpath(absolute, self.root).replace(os.sep, "/")
        return None if relative.startswith("../") else relative

    def glob(self, pattern, recurse, variables):
        absolute = os.path.normpath(os.path.join(variables["CMAKE_CURRENT_SOURCE_DIR"], pattern))
        folder, name = os.path.split(absolute)
        found = []
        if recurse:
            for directory, subfolders, files in os.walk(folder):
                subfolders.sort()
                found += [os.path.join(directory, file) for file in sorted(files) if fnmatch.fnmatchcase(file, name)]
        elif os.path.isdir(folder):
            found = [os.path.join(folder, file) for file in sorted(os.listdir(folder))
                     if fnmatch.fnmatchcase(file, name) and os.path.isfile(os.path.join(folder, file))]
        return found

    # Arguments --------------------------------------------------------------------------------

    def expand(self, raw, variables):
        values = []
        for kind, text in raw:
            if kind == "bracket":
                values.append(text)
                continue
            text = text.replace("\\\n", "") if kind == "quoted" else text
            while True:
                expanded = VARIABLE_REFERENCE.sub(lambda match: variables.get(match.group(1), ""), text)
                expanded = ENVIRONMENT_REFERENCE.sub("", expanded)
                if expanded == text:
                    break
                text = expanded
            if kind == "quoted":
                values.append(ESCAPE.sub(lambda match: {"n": "\n", "t": "\t"}.get(match.group(1), match.group(1)),
                                         text))
            else:
                values += [ESCAPE.sub(r"\1", item) for item in split_list(text)]
        return values

    # Running ----------------------------------------------------------------------------------

    def run_file(self, relative_path, variables, definitions_only=False):
        path = os.path.join(self.root, relative_path)
        with open(path, encoding="utf-8") as source:
            commands = parse(source.read(), relative_path)
        scope = dict(variables)
        scope["CMAKE_CURRENT_SOURCE_DIR"] = scope["CMAKE_CURRENT_LIST_DIR"] = os.path.dirname(path)
        if definitions_only:
            index = 0
            while index < len(commands):
                if commands[index].name in BLOCKS:
                    end = block_end(commands, index)
                    if commands[index].name in ("function", "macro"):
                        self.run(commands[index:end + 1], scope)
                    index = end + 1
                else:
                    index += 1
        else:
            self.run(commands, scope)

    def run(self, commands, variables):
        index = 0
        while index < len(commands):
            command = commands[index]
            if command.name in BLOCKS:
                end = block_end(commands, index)
                self.block(commands, index, end, variables)
                index = end + 1
                continue
            self.command(command, self.expand(command.arguments, variables), variables)
            index += 1

    def block(self, commands, start, end, variables):
        command = commands[start]
        arguments = self.expand(command.arguments, variables)
        if command.name in ("function", "macro"):
            if not arguments:
                raise CMakeError(f"{command.where()}: {command.name}() without a name")
            self.functions[arguments[0].lower()] = (command.name, arguments[1:], commands[start + 1:end])
        elif command.name == "foreach":
            body = commands[start + 1:end]
            for value in self.foreach_items(command, arguments, variables):
                variables[arguments[0]] = value
                self.run(body, variables)
        elif command.name == "if":
            self.branches(commands, start, end, variables)
        else:
            raise CMakeError(f"{command.where()}: {command.name}() is beyond what the checks read")

    def foreach_items(self, command, arguments, variables):
        if len(arguments) > 1 and arguments[1] == "IN":
            items, mode = [], None
            for word in arguments[2:]:
                if word in ("LISTS", "ITEMS"):
                    mode = word
                elif mode == "LISTS":
                    items += split_list(variables.get(word, ""))
                elif mode == "ITEMS":
                    items.append(word)
                else:
                    raise CMakeError(f"{command.where()}: foreach(... IN {word}) is beyond what the checks read")
            return items
        if len(arguments) > 1 and arguments[1] == "RANGE":
            raise CMakeError(f"{command.where()}: foreach(RANGE) is beyond what the checks read")
        return arguments[1:]

    def branches(self, commands, start, end, variables):
        """Runs the first branch whose condition holds, and every branch whose condition cannot be
        told before it, so that no target any configuration makes is missed."""
        heads, depth = [start], 0
        for position in range(start + 1, end):
            name = commands[position].name
            if name in BLOCKS:
                depth += 1
            elif name in BLOCKS.values():
                depth -= 1
            elif depth == 0 and name in ("elseif", "else"):
                heads.append(position)
        heads.append(end)
        for head, following in zip(heads, heads[1:]):
            command = commands[head]
            holds = True if command.name == "else" else condition(self.expand(command.arguments, variables), variables)
            if holds is False:
                continue
            self.run(commands[head + 1:following], variables)
            if holds:
                return

    def command(self, command, arguments, variables):
        handler = getattr(self, "command_" + command.name, None)
        if command.name in ("orvik_link_whole", "orvik_graph_depends"):
            handler(command, arguments, variables)
        elif command.name in self.functions:
            self.call(command, arguments, variables)
        elif handler is not None:
            handler(command, arguments, variables)

    def call(self, command, arguments, variables):
        kind, parameters, body = self.functions[command.name]
        self.calls.append(command)
        try:
            self.run_function(kind, parameters, body, command, arguments, variables)
        finally:
            self.calls.pop()

    def run_function(self, kind, parameters, body, command, arguments, variables):
        scope = variables if kind == "macro" else dict(variables)
        if len(arguments) < len(parameters):
            raise CMakeError(f"{command.where()}: {command.name}() needs {len(parameters)} arguments")
        bound = dict(zip(parameters, arguments))
        bound.update({"ARGC": str(len(arguments)), "ARGV": ";".join(arguments),
                      "ARGN": ";".join(arguments[len(parameters):])})
        bound.update({f"ARGV{number}": value for number, value in enumerate(arguments)})
        if kind == "macro":
            # A macro's parameters are text replacements, not variables: run it on a copy of
            # the caller's scope with them added, then keep what its body set.
            saved = {name: scope.get(name) for name in bound}
            scope.update(bound)
            try:
                self.run(body, scope)
            except FunctionReturn:
                pass
            for name, value in saved.items():
                if value is None:
                    scope.pop(name, None)
                else:
                    scope[name] = value
            return
        scope.update(bound)
        scope["__parent__"] = variables
        try:
            self.run(body, scope)
        except FunctionReturn:
            pass

    # Commands that compute values -------------------------------------------------------------

    def command_set(self, command, arguments, variables):
        if not arguments:
            return
        name, values = arguments[0], arguments[1:]
        if "CACHE" in values:
            if name not in variables:
                variables[name] = ";".join(values[:values.index("CACHE")])
            return
        if values[-1:] == ["PARENT_SCOPE"]:
            target = variables.get("__parent__")
            values = values[:-1]
            if target is None:
                return
        else:
            target = variables
        if values:
            target[name] = ";".join(values)
        else:
            target.pop(name, None)

    def command_unset(self, command, arguments, variables):
        if arguments:
            variables.pop(arguments[0], None)

    def command_list(self, command, arguments, variables):
        if len(arguments) >= 2 and arguments[0] == "APPEND":
            variables[arguments[1]] = ";".join(split_list(variables.get(arguments[1], "")) + arguments[2:])
        elif len(arguments) == 5 and arguments[0] == "FILTER" and arguments[3] == "REGEX":
            keep = arguments[2] == "INCLUDE"
            variables[arguments[1]] = ";".join(item for item in split_list(variables.get(arguments[1], ""))
                                               if bool(re.search(arguments[4], item)) == keep)
        elif len(arguments) >= 2 and arguments[0] == "REMOVE_ITEM":
            removed = set(arguments[2:])
            variables[arguments[1]] = ";".join(item for item in split_list(variables.get(arguments[1], ""))
                                               if item not in removed)

    def command_file(self, command, arguments, variables):
        if len(arguments) < 2 or arguments[0] not in ("GLOB", "GLOB_RECURSE"):
            return
        patterns, skip = [], False
        for word in arguments[2:]:
            if skip:
                skip = False
            elif word in ("LIST_DIRECTORIES", "RELATIVE"):
                if word == "RELATIVE":
                    raise CMakeError(f"{command.where()}: file(GLOB ... RELATIVE) is beyond what the checks read")
                skip = True
            elif word not in ("CONFIGURE_DEPENDS", "FOLLOW_SYMLINKS"):
                patterns.append(word)
        found = []
        for pattern in patterns:
            found += self.glob(pattern, arguments[0] == "GLOB_RECURSE", variables)
        variables[arguments[1]] = ";".join(found)

    def command_cmake_parse_arguments(self, command, arguments, variables):
        if arguments[:1] == ["PARSE_ARGV"] and len(arguments) == 6 and arguments[1].isdigit():
            # The function's own arguments from the given one on, as the caller wrote them.
            count = int(variables.get("ARGC", "0"))
            given = [variables.get(f"ARGV{number}", "") for number in range(int(arguments[1]), count)]
            arguments = arguments[2:] + given
        elif arguments[:1] == ["PARSE_ARGV"] or len(arguments) < 4:
            raise CMakeError(f"{command.where()}: cmake_parse_arguments() needs a prefix and three keyword lists")
        prefix, options, single, multiple = arguments[0], *(split_list(words) for words in arguments[1:4])
        values = {name: [] for name in options + single + multiple}
        unparsed, current = [], None
        for word in arguments[4:]:
            if word in options:
                values[word], current = ["TRUE"], None
            elif word in single or word in multiple:
                current = word
                values[word] = []
            elif current is not None:
                values[current].append(word)
                if current in single:
                    current = None
            else:
                unparsed.append(word)
        for name in options:
            variables[f"{prefix}_{name}"] = "TRUE" if values[name] else "FALSE"
        for name in single + multiple:
            if values[name]:
                variables[f"{prefix}_{name}"] = ";".join(values[name])
            else:
                variables.pop(f"{prefix}_{name}", None)
        variables[f"{prefix}_UNPARSED_ARGUMENTS"] = ";".join(unparsed)

    def command_return(self, command, arguments, variables):
        raise FunctionReturn()

    def command_add_subdirectory(self, command, arguments, variables):
        folder = self.relative(arguments[0], variables)
        if folder is None:
            raise CMakeError(f"{command.where()}: add_subdirectory({arguments[0]}) leaves the tree")
        self.run_file(f"{folder}/CMakeLists.txt", variables)

    # Commands that make and fill targets ------------------------------------------------------

    def make_target(self, command, arguments, variables, kind):
        if not arguments:
            raise CMakeError(f"{command.where()}: {command.name}() without a name")
        if "IMPORTED" in arguments or "ALIAS" in arguments:
            return
        name = arguments[0]
        if name in self.targets:
            return  # the same target in another configuration's branch
        target = self.targets[name] = Target(name, kind, (self.calls[:1] or [command])[0].where())
        words = [word for word in arguments[1:] if word not in TARGET_KINDS]
        if kind == "library" and "INTERFACE" in arguments[1:2]:
            target.kind = "interface"
        self.add_sources(target, words, variables)

    def add_sources(self, target, words, variables):
        for word in words:
            if word in VISIBILITIES:
                continue
            relative = self.relative(word, variables)
            if relative is not None and relative not in target.sources:
                target.sources.append(relative)

    def target(self, command, arguments):
        if not arguments or arguments[0] not in self.targets:
            # A target of the product's own folders (or imported): not the checks' concern.
            return None
        return self.targets[arguments[0]]

    def command_add_executable(self, command, arguments, variables):
        self.make_target(command, arguments, variables, "executable")

    def command_add_library(self, command, arguments, variables):
        self.make_target(command, arguments, variables, "library")

    def command_target_sources(self, command, arguments, variables):
        target = self.target(command, arguments)
        if target is not None:
            self.add_sources(target, arguments[1:], variables)

    def command_target_link_libraries(self, command, arguments, variables):
        target = self.target(command, arguments)
        if target is None:
            return
        visibility = "PRIVATE" if target.kind == "executable" else "PUBLIC"
        for word in arguments[1:]:
            if word in VISIBILITIES:
                visibility = {"LINK_PRIVATE": "PRIVATE", "LINK_PUBLIC": "PUBLIC"}.get(word, word)
            else:
                target.links.append((word, visibility))

    def command_target_include_directories(self, command, arguments, variables):
        target = self.target(command, arguments)
        if target is None:
            return
        visibility = "PRIVATE"
        for word in arguments[1:]:
            if word in VISIBILITIES:
                visibility = word
            elif word not in INCLUDE_KEYWORDS:
                folder = self.relative(word, variables)
                if folder is not None:
                    target.include_dirs.append((folder, visibility))

    def command_orvik_link_whole(self, command, arguments, variables):
        target = self.target(command, arguments)
        if target is not None:
            target.links += [(library, "PRIVATE") for library in arguments[1:]]

    def command_orvik_graph_depends(self, command, arguments, variables):
        if len(arguments) != 2 or arguments[1] not in self.graph_depends:
            raise CMakeError(f"{command.where()}: orvik_graph_depends() needs a result and a library of the graph")
        variables[arguments[0]] = ";".join(self.graph_depends[arguments[1]])


def read_targets(root, graph_depends):
    """name -> Target for every target that tests/, bench/ and fuzz/ make, in every configuration.
    <graph_depends>: library -> its direct dependencies, from cmake/LibraryGraph.txt."""
    interpreter = Interpreter(os.path.abspath(root), graph_depends)
    variables = {name: "ON" for name in OPTIONS_ON}
    variables.update({"PROJECT_SOURCE_DIR": interpreter.root, "CMAKE_SOURCE_DIR": interpreter.root,
                      "CMAKE_DL_LIBS": "dl"})
    if os.path.isfile(os.path.join(root, FUNCTION_DEFINITIONS)):
        interpreter.run_file(FUNCTION_DEFINITIONS, variables, definitions_only=True)
    for tree in TARGET_TREES:
        if os.path.isfile(os.path.join(root, tree, "CMakeLists.txt")):
            interpreter.run_file(f"{tree}/CMakeLists.txt", variables)
    return interpreter.targets
