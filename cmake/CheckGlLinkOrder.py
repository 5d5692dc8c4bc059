#!/usr/bin/env python3
# The OpenGL link check: GL reaches a process only through the platform stand-in
# (libOrvikPlatform), which exports the GL and GLU functions and loads Mesa's off-screen renderer
# (libOSMesa, then libGLU) on first use. In every given program or module, no library that the
# loader maps at start is a GL library (libOSMesa, libGLU, or the vendor-neutral dispatch libraries
# libGL and libOpenGL, whose entry points know nothing of an OSMesa context, so that a GL call bound
# to them silently does nothing), and every GL or GLU function it calls is one that the stand-in it
# loads defines. The stand-in itself is checked the same way, and must define the GL functions.
"""Usage: CheckGlLinkOrder.py <binary>..."""

import os
import re
import subprocess
import sys

GL_LIBRARY = re.compile(r"^lib(OSMesa|GLU|GL|OpenGL)\.so")
STAND_IN = re.compile(r"^libOrvikPlatform\.so")
GL_FUNCTION = re.compile(r"^glu?[A-Z]")


def load_order(binary):
    """The libraries the loader maps at start, as (file name, path) pairs."""
    output = subprocess.run(["ldd", binary], check=True, capture_output=True, text=True).stdout
    libraries = []
    for line in output.splitlines():
        fields = line.split()
        if not fields:
            continue
        path = fields[2] if len(fields) > 2 and fields[1] == "=>" else fields[0]
        libraries.append((fields[0].rsplit("/", 1)[-1], path))
    return libraries


def gl_symbols(binary, defined):
    option = "--defined-only" if defined else "--undefined-only"
    output = subprocess.run(["nm", "-D", option, binary], check=True, capture_output=True, text=True).stdout
    return {line.split()[-1].split("@")[0] for line in output.splitlines()
            if line.split() and GL_FUNCTION.match(line.split()[-1])}


def check(binary):
    if not os.path.isfile(binary):
        return ["no such file"]
    problems = []
    libraries = load_order(binary)
    mapped = [name for name, _ in libraries if GL_LIBRARY.match(name)]
    if mapped:
        problems.append(f"maps {', '.join(mapped)} at start")
    if STAND_IN.match(os.path.basename(binary)):
        stand_in = binary
    else:
        stand_in = next((path for name, path in libraries if STAND_IN.match(name)), None)
    called = gl_symbols(binary, defined=False)
    if stand_in is None:
        if called:
            problems.append(f"calls {len(called)} GL functions (e.g. {min(called)}) without the stand-in")
        return problems
    defined = gl_symbols(stand_in, defined=True)
    if stand_in == binary and not {"glBegin", "glFinish", "gluPerspective"} <= defined:
        problems.append("does not define the GL and GLU functions")
    missing = sorted(called - defined)
    if missing:
        problems.append(f"calls GL functions that the stand-in does not define: {', '.join(missing[:5])}")
    return problems


def main(binaries):
    if not binaries:
        print(__doc__, file=sys.stderr)
        return 2
    failed = False
    for binary in binaries:
        for problem in check(binary):
            print(f"{binary}: {problem}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
