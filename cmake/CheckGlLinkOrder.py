#!/usr/bin/env python3
# The OpenGL link check: in every given program or module the GL entry points must be found in
# Mesa's off-screen renderer (libOSMesa), not in the vendor-neutral dispatch libraries (libOpenGL,
# libGL) that libGLU depends on: those dispatch to a table that knows nothing of an OSMesa context,
# so every GL call would silently do nothing. A binary passes when it names neither libGL nor
# libOpenGL among its own needed libraries and the loader's search order has libOSMesa before them.
"""Usage: CheckGlLinkOrder.py <binary>..."""

import os
import re
import subprocess
import sys

DISPATCH = re.compile(r"^lib(GL|OpenGL)\.so")


def needed(binary):
    output = subprocess.run(["readelf", "-d", binary], check=True, capture_output=True, text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", output)


def load_order(binary):
    output = subprocess.run(["ldd", binary], check=True, capture_output=True, text=True).stdout
    return [line.split()[0].rsplit("/", 1)[-1] for line in output.splitlines() if line.strip()]


def check(binary):
    if not os.path.isfile(binary):
        return ["no such file"]
    problems = []
    direct = [name for name in needed(binary) if DISPATCH.match(name)]
    if direct:
        problems.append(f"links {', '.join(direct)} directly")
    order = load_order(binary)
    osmesa = next((index for index, name in enumerate(order) if name.startswith("libOSMesa.so")), None)
    dispatch = next((index for index, name in enumerate(order) if DISPATCH.match(name)), None)
    if osmesa is None:
        problems.append("does not load libOSMesa")
    elif dispatch is not None and dispatch < osmesa:
        problems.append(f"loads {order[dispatch]} before {order[osmesa]}")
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
