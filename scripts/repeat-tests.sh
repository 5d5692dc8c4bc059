#!/usr/bin/env bash
# Runs every test binary twice in one process, in shuffled order, to find process-wide state that a
# test leaves behind (configuration, registry and data folders, registrations). ctest runs each suite
# in a process of its own and cannot see it across suites. Build the preset first.
#   scripts/repeat-tests.sh [preset] [more GoogleTest options...]
# e.g. scripts/repeat-tests.sh ci, or scripts/repeat-tests.sh tsan --gtest_filter='Capture*'
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-ci}
shift || true
list=build/$preset/test-binaries.txt
if [ ! -f "$list" ]; then
    echo "No $list: configure and build the $preset preset first." >&2
    exit 2
fi

# The environment ctest gives the tests.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=0
while read -r binary; do
    [ -n "$binary" ] || continue
    name=$(basename "$binary")
    if [ ! -x "$binary" ]; then
        echo "MISSING $name (build it first)"
        failed=1
        continue
    fi
    # The tests run where ctest runs them: in the binary's folder.
    if (cd "$(dirname "$binary")" && "$binary" --gtest_repeat=2 --gtest_shuffle "$@") >"$log" 2>&1; then
        echo "passed  $name"
    else
        echo "FAILED  $name"
        # The seed replays the order: --gtest_shuffle --gtest_random_seed=<seed>.
        grep -E "^Note: Randomizing|^\[  FAILED  \]|Failure$|ERROR: .*Sanitizer|runtime error" "$log" | sort -u | head -n 40
        failed=1
    fi
done <"$list"
exit $failed
