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

# clang-format checks a batch of files per process (--dry-run --Werror reports every line it would
# change): started once per file, its start-up alone took two minutes of a two-core CI run.
status=0
report=$(printf '%s\0' "${files[@]}" |
    xargs -0 -n 256 -P "$(nproc)" "$formatter" --style=file --dry-run --Werror 2>&1 >/dev/null) || status=$?
mapfile -t unformatted < <(printf '%s\n' "$report" |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#unformatted[@]} -eq 0 ] && [ $status -ne 0 ]; then
    printf '%s\n' "$report" >&2
    echo "check-format: $formatter failed" >&2
    exit 2
fi
if [ ${#unformatted[@]} -gt 0 ]; then
    printf '%s\n' "${unformatted[@]}"
    echo "check-format: ${#unformatted[@]} of ${#files[@]} files are not formatted; run $formatter -i on them" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
