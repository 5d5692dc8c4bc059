#!/usr/bin/env bash
# Minimises a fuzz target's checked-in corpus, together with any grown corpora given, to the inputs
# that bring its coverage, so that its replay in the test run stays short.
#
#   scripts/fuzz-minimise.sh <target> [grown corpus folder...]
#
# Inputs named for what they show (seeds, reproducers of mended faults) all stay; only the inputs a
# fuzzer added, which libFuzzer names by the SHA-1 of their content, are chosen anew. Run it on a
# quiet core: the choice is by coverage, not by time, but a timeout would drop an input.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: scripts/fuzz-minimise.sh <target> [grown corpus folder...]" >&2
    exit 2
fi
target="$1"
shift
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
corpus="$root/fuzz/corpus/$target"
if [[ ! -d "$corpus" ]]; then
    echo "no corpus fuzz/corpus/$target" >&2
    exit 2
fi
cd "$root"
# shellcheck source=scripts/fuzz-options.sh
source "$root/scripts/fuzz-options.sh"
cmake --preset fuzz >/dev/null
cmake --build "$build" --target "${target}Fuzzer"

work="$(mktemp -d "${TMPDIR:-/tmp}/fuzz-minimise-$target.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/kept"
fuzzer_named='[0-9a-f]{40}'
find "$corpus" -maxdepth 1 -type f -regextype posix-extended ! -regex ".*/$fuzzer_named" -exec cp -t "$work/kept" {} +

# The named inputs are the merge's first folder, so their coverage counts as had and the other
# inputs join only for coverage they lack, the smallest first. libFuzzer's set-cover merge would keep
# fewer (it takes the input that adds most first, so the large ones), but the fuzzers then ran half
# as many inputs a second, mutating those large ones.
# shellcheck disable=SC2046 # the options are words
if ! "$build/fuzz/${target}Fuzzer" -merge=1 "${common_options[@]}" $(target_options "$target") \
    "$work/kept" "$corpus" "$@" >"$work/merge.log" 2>&1; then
    tail -n 30 "$work/merge.log" >&2
    echo "the merge failed; fuzz/corpus/$target is unchanged" >&2
    exit 1
fi
# An input that breaks the target in the merge (a sanitizer report, a deadly signal, a timeout, too
# much memory) is left out of it: that is a finding, not a choice.
if grep -q -E '^==[0-9]+== ?ERROR|^SUMMARY: ' "$work/merge.log"; then
    grep -E '^==[0-9]+== ?ERROR|^SUMMARY: ' "$work/merge.log" >&2
    echo "an input broke the target in the merge (log above); fuzz/corpus/$target is unchanged" >&2
    exit 1
fi

before="$(find "$corpus" -type f | wc -l)"
find "$corpus" -maxdepth 1 -type f -regextype posix-extended -regex ".*/$fuzzer_named" -delete
find "$work/kept" -maxdepth 1 -type f -regextype posix-extended -regex ".*/$fuzzer_named" -exec cp -t "$corpus" {} +
after="$(find "$corpus" -type f | wc -l)"
echo "$target: $before inputs before, $after after ($(du -sh "$corpus" | cut -f1))"
grep -E 'MERGE-OUTER: [0-9]+ new files' "$work/merge.log" || true
