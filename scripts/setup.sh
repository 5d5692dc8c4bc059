#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the host need; quiet when all are present.
set -euo pipefail

# One package per line; each is named where the build needs it.
packages=(
    cmake ninja-build g++ pkg-config     # the tool chain
    lld                                  # the linker: whole-archive links in a third of the default's time
    libgtest-dev libgmock-dev            # unit tests
    libbenchmark-dev                     # benchmarks
    libfftw3-dev                         # reference FFT of the benchmarks
    locales                              # tests switch to a comma-decimal locale they generate
    libfreetype-dev                      # the platform stand-in reads private font files
    libfontconfig-dev                    # the platform stand-in chooses system faces for fonts
    libpng-dev                           # the platform stand-in writes and reads window captures as PNG; the graphics library reads skin pictures
    zlib1g-dev                           # libpng's compression, linked with it by the graphics library
    fonts-dejavu-core                    # the text stand-in's fallback face; the private-font tests' font files
    libtinyxml-dev                       # the XML data object (presets, settings, host state)
    libsimpleini-dev                     # the INI data object
    antlr3 libantlr3c-dev                # the formula language's generated lexer and parser
    libsndfile1-dev                      # the host reads and writes WAV, AIFF and FLAC files
    libxerces-c-dev                      # the SAX2 reader of skin and model files
    clang-format-14                      # the one formatter version scripts/check-format.sh runs
    libosmesa6-dev                       # OpenGL for the WGL stand-in: Mesa's off-screen renderer, the GL headers
    libglu1-mesa-dev                     # GLU, which the 3D views call on the renderer's context
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
