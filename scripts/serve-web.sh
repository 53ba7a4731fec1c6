#!/bin/sh
# Builds the page for a browser into build/web/ (where a source is newer) and serves it on
# 127.0.0.1, printing its address: ./scripts/serve-web.sh [PORT]  (8000 by default)
# The build's output is shown only when it fails.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh

mkdir -p build
log=build/web.log
if ! { [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release; } >"$log" 2>&1 \
    || ! cmake --build build -j"$(nproc)" --target web_page >>"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
exec python3 scripts/serve-web.py build/web "${1:-8000}"
