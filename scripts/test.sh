#!/bin/sh
# Builds everything and runs every test twice: in the release build, then in a build of the
# whole tree with AddressSanitizer and UndefinedBehaviorSanitizer. The GUI tests run under a
# virtual X server (Xvfb, Mesa's software OpenGL).
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)
xvfb="xvfb-run -a -s"
screen="-screen 0 1280x1024x24 +extension GLX"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
$xvfb "$screen" ctest --test-dir build --output-on-failure -j"$jobs"

# Any finding ends the program that made it. Leaks that system libraries keep are listed,
# library by library, in leak-suppressions.txt; the build needs this too, as it runs the
# sanitized document renderer.
export ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/leak-suppressions.txt"
export UBSAN_OPTIONS="print_stacktrace=1"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
    -DLORENTZ_SANITIZE=ON -DLORENTZ_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"

# Mesa unloads its driver when a program's X connection closes, and what the driver's globals
# held would then be reported as leaked by a library that no longer has a name. Preloaded,
# the driver stays to the end.
driver="/usr/lib/$(gcc -dumpmachine)/dri/swrast_dri.so"
preload=""
[ -f "$driver" ] && preload="LD_PRELOAD=$driver"
$xvfb "$screen" env $preload ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
