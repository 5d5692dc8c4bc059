#!/usr/bin/env bash
# Builds the optimised preset and runs the host tool; arguments go to the host (e.g. a WAV file).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/host/sondrel-host "$@"
