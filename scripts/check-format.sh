#!/usr/bin/env bash
# Fails when a tracked C++ file is not as clang-format (the version scripts/setup.sh pins) writes
# it under .clang-format, and lists those files; regions between "// clang-format off" and
# "// clang-format on" stay as written. Arguments narrow the check to the given files.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter="${CLANG_FORMAT:-clang-format-14}"
if ! command -v "$formatter" >/dev/null; then
    echo "check-format: $formatter is missing; scripts/setup.sh installs it" >&2
    exit 2
fi

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -d '' files < <(git ls-files -z -- '*.h' '*.hpp' '*.c' '*.cpp')
fi
if [ ${#files[@]} -eq 0 ]; then
    exit 0
fi

# Each file is formatted to a pipe and compared with itself; the ones that differ are printed.
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
    xargs -0 -n 16 -P "$(nproc)" sh -c 'for f; do "$0" --style=file "$f" | cmp -s - "$f" || echo "$f"; done' \
        "$formatter" | sort)
if [ ${#unformatted[@]} -gt 0 ]; then
    printf '%s\n' "${unformatted[@]}"
    echo "check-format: ${#unformatted[@]} of ${#files[@]} files are not formatted; run $formatter -i on them" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
