#!/bin/sh
# Builds the program and starts it full screen, in the build folder that holds Theory.pdf.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target lorentz-gas
cd build
exec ./lorentz-gas "$@"
