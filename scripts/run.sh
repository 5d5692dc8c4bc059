#!/usr/bin/env bash
# The main job: installs what the build needs, builds the plug-in module and the host with the
# optimised preset, and runs the host on its built-in signal (arguments go to the host, e.g. a
# WAV, AIFF or FLAC file and options; see --help). The report goes to stdout, and the editor as
# the host showed it to editor.png in the repository's root (a later --editor-png replaces it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
# The build's own output is shown only when it fails, so the report stands alone.
log=build/release-build.log
if ! cmake --build --preset release --target sondrel-host >"$log" 2>&1; then
    cat "$log"
    exit 1
fi
exec build/release/host/sondrel-host --editor-png editor.png "$@"
