#!/usr/bin/env bash
# Runs every fuzz target for a while, each on a copy of its corpus, merges what grew back into
# fuzz/corpus/<target>/ minimised, prints one line per target (runs, runs/s, coverage, findings,
# slow inputs) and adds the runs to the cumulative table of fuzz/README.md.
#
#   scripts/fuzz.sh [minutes] [jobs]
#
# minutes: how long each target runs (default 10); jobs: how many targets run at once, each on one
# core (default 1). On a shared machine run it as `nice -n 19 scripts/fuzz.sh 10 2`.
# ORVIK_FUZZ_TARGETS="SkinParser ModelReader" narrows the run (and the build) to those targets.
# A finding is left in build/fuzz/fuzz-runs/<time>/<target>/artifacts/: mend it, keep the input in
# the target's corpus and add a test where the fault is not only the fuzz target's.
set -euo pipefail

minutes="${1:-10}"
jobs="${2:-1}"
if ! [[ "$minutes" =~ ^[0-9]+$ && "$jobs" =~ ^[0-9]+$ && "$minutes" -gt 0 && "$jobs" -gt 0 ]]; then
    echo "usage: scripts/fuzz.sh [minutes] [jobs] (both positive whole numbers)" >&2
    exit 2
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
cd "$root"
cmake --preset fuzz >/dev/null

# shellcheck source=scripts/fuzz-options.sh
source "$root/scripts/fuzz-options.sh"

targets=()
if [[ -n "${ORVIK_FUZZ_TARGETS:-}" ]]; then
    read -r -a targets <<<"$ORVIK_FUZZ_TARGETS"
else
    for corpus in "$root"/fuzz/corpus/*/; do
        targets+=("$(basename "$corpus")")
    done
fi
binaries=()
for target in "${targets[@]}"; do
    if [[ ! -d "$root/fuzz/corpus/$target" ]]; then
        echo "no corpus fuzz/corpus/$target" >&2
        exit 2
    fi
    binaries+=("${target}Fuzzer")
done
cmake --build "$build" -j"$jobs" --target "${binaries[@]}"

runs="$build/fuzz-runs/$(date -u +%Y%m%d-%H%M%S)"
mkdir -p "$runs"

run_target() {
    local target="$1" folder="$runs/$1"
    mkdir -p "$folder/corpus" "$folder/artifacts"
    cp "$root/fuzz/corpus/$target"/* "$folder/corpus/"
    # shellcheck disable=SC2046 # the options are words
    "$build/fuzz/${target}Fuzzer" -max_total_time=$((minutes * 60)) "${common_options[@]}" -print_final_stats=1 \
        -artifact_prefix="$folder/artifacts/" $(target_options "$target") "$folder/corpus" >"$folder/fuzz.log" 2>&1 || true
    # Only inputs that add coverage to the checked-in corpus join it; nothing there is removed,
    # so every input that once found a fault stays.
    # shellcheck disable=SC2046
    "$build/fuzz/${target}Fuzzer" -merge=1 "${common_options[@]}" $(target_options "$target") \
        "$root/fuzz/corpus/$target" "$folder/corpus" >"$folder/merge.log" 2>&1 || true
}

for target in "${targets[@]}"; do
    while [[ "$(jobs -rp | wc -l)" -ge "$jobs" ]]; do
        wait -n || true
    done
    run_target "$target" &
done
wait

stat_value() { sed -n "s/^stat::$1: *//p" "$2" | tail -n 1; }

summary="$runs/summary.tsv"
: >"$summary"
printf '%-16s %12s %9s %8s %9s %8s %6s\n' target runs runs/s cov "RSS MB" findings slow
for target in "${targets[@]}"; do
    log="$runs/$target/fuzz.log"
    count="$(stat_value number_of_executed_units "$log")"
    rate="$(stat_value average_exec_per_sec "$log")"
    rss="$(stat_value peak_rss_mb "$log")"
    # A target that stops on a finding in its seed corpus logs no coverage line at all.
    coverage="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2 || true)"
    # libFuzzer also keeps an input that took over 10 s (slow-unit-*): at nice 19 beside other work
    # that is mostly the machine's load, so it is counted apart; a timeout-* is a finding.
    findings="$(find "$runs/$target/artifacts" -type f ! -name 'slow-unit-*' | wc -l)"
    slow="$(find "$runs/$target/artifacts" -type f -name 'slow-unit-*' | wc -l)"
    printf '%-16s %12s %9s %8s %9s %8s %6s\n' "$target" "${count:-0}" "${rate:-0}" "${coverage:-?}" "${rss:-?}" "$findings" "$slow"
    printf '%s\t%s\t%s\n' "$target" "${count:-0}" "${rate:-0}" >>"$summary"
done
echo "logs, grown corpora and findings: $runs"

# The cumulative table of fuzz/README.md: each target's runs added, with this run's rate and date.
python3 -B - "$root/fuzz/README.md" "$summary" "$(date -u +%Y-%m-%d)" <<'TABLE'
import sys

readme_path, summary_path, day = sys.argv[1:4]
header = "| target | runs in all | runs/s of the last run | last run |"
lines = open(readme_path, encoding="utf-8").read().split("\n")
start = lines.index(header) + 2
end = start
while end < len(lines) and lines[end].startswith("| `"):
    end += 1
rows = {}
for line in lines[start:end]:
    cells = [cell.strip() for cell in line.strip("|").split("|")]
    rows[cells[0].strip("`")] = cells[1:]
for line in open(summary_path, encoding="utf-8"):
    target, runs, rate = line.rstrip("\n").split("\t")
    before = int(rows.get(target, ["0"])[0].replace(" ", ""))
    rows[target] = ["{:,}".format(before + int(runs)).replace(",", " "), rate, day]
lines[start:end] = ["| `{}` | {} |".format(target, " | ".join(cells)) for target, cells in sorted(rows.items())]
open(readme_path, "w", encoding="utf-8").write("\n".join(lines))
TABLE
