#!/bin/sh
# Builds the program and starts it full screen, in the build folder that holds Theory.pdf.
# The build's output is shown only when the build fails.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
mkdir -p build
log=build/run.log
if ! { [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release; } >"$log" 2>&1 \
    || ! cmake --build build -j"$(nproc)" --target lorentz-gas >>"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
cd build
exec ./lorentz-gas "$@"
