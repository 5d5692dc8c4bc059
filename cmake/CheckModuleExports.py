#!/usr/bin/env python3
# The plug-in module's symbol check: the module offers a host exactly the four COM entry points, and
# it takes none of its own framework's functions from outside, so a host that defines functions of
# the same names cannot replace the plug-in's (every call of the module to its own code is bound
# inside it). What it does take from outside is the C and C++ runtimes and the platform layer.
"""Usage: CheckModuleExports.py <module>"""

import subprocess
import sys

EXPECTED = {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"}
OWN_NAMESPACES = ("Orvik::", "OrvikExt::", "PluginsFilters::")


def symbols(module, which):
    output = subprocess.run(["nm", "-D", "-C", which, module], check=True, capture_output=True, text=True).stdout
    return [line.split(None, 2)[-1] for line in output.splitlines() if line.strip()]


def check(module):
    problems = []
    exported = set(symbols(module, "--defined-only"))
    if exported != EXPECTED:
        extra = sorted(exported - EXPECTED)
        missing = sorted(EXPECTED - exported)
        if extra:
            problems.append(f"exports {len(extra)} more symbols, e.g. {', '.join(extra[:5])}")
        if missing:
            problems.append(f"does not export {', '.join(missing)}")
    imported = [name for name in symbols(module, "--undefined-only") if name.startswith(OWN_NAMESPACES)]
    if imported:
        problems.append(f"takes {len(imported)} of its own functions from outside, e.g. {', '.join(imported[:5])}")
    return problems


def main(arguments):
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    problems = check(arguments[0])
    for problem in problems:
        print(f"{arguments[0]}: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
