#!/bin/sh
# Builds the program and starts it full screen, in the build folder that holds Theory.pdf.
# The build's output is shown only when the build fails.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh

# Even a build with nothing to do takes a second or more; it is skipped while no source is
# newer than the last build made here.
stamp=build/run.stamp
sources="CMakeLists.txt cmake model view stats ui resources"
if [ ! -x build/lorentz-gas ] || [ ! -f "$stamp" ] \
    || [ -n "$(find $sources -newer "$stamp" -print | head -n 1)" ]; then
    mkdir -p build
    log=build/run.log
    if ! { [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release; } >"$log" 2>&1 \
        || ! cmake --build build -j"$(nproc)" --target lorentz-gas >>"$log" 2>&1; then
        cat "$log" >&2
        exit 1
    fi
    touch "$stamp"
fi
cd build
exec ./lorentz-gas "$@"
