#!/bin/sh
# Builds both programs, the window and lorentz-gas-batch, and starts the window full screen,
# in the build folder that holds Theory.pdf. The build's output is shown only when it fails.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh

# Even a build with nothing to do takes a second or more; it is skipped while no source is
# newer than the last build made here.
stamp=build/run.stamp
sources="CMakeLists.txt cmake model simulation view stats ui resources batch"
if [ ! -x build/lorentz-gas ] || [ ! -x build/lorentz-gas-batch ] || [ ! -f "$stamp" ] \
    || [ -n "$(find $sources -newer "$stamp" -print | head -n 1)" ]; then
    mkdir -p build
    log=build/run.log
    started=$(date +%s)
    [ -f build/CMakeCache.txt ] && what="Building again" || what="Building for the first time (a minute or two)"
    echo "$what: build/lorentz-gas and build/lorentz-gas-batch, on $(nproc) cores; the log is $log"
    if ! { [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release; } >"$log" 2>&1 \
        || ! cmake --build build -j"$(nproc)" --target lorentz-gas lorentz-gas-batch >>"$log" 2>&1; then
        cat "$log" >&2
        exit 1
    fi
    touch "$stamp"
    echo "Built in $(($(date +%s) - started)) s"
fi
cd build
exec ./lorentz-gas "$@"
