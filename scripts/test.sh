#!/usr/bin/env bash
# Builds the sanitizer preset and runs every test: the project's test command.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --test-dir build/ci --output-on-failure -j"$(nproc)"
