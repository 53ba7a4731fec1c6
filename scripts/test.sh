#!/bin/sh
# Builds everything and runs every test twice: in the release build, then in a build of the
# whole tree with AddressSanitizer and UndefinedBehaviorSanitizer (see cmake/Sanitizers.cmake);
# between the two, builds the package twice elsewhere and compares the two.
# The GUI tests run under a virtual X server (Xvfb, Mesa's software OpenGL).
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)
# -noreset: by default the server resets whenever its last client leaves, and a test that
# connects again during the reset is refused.
screen="-noreset -screen 0 1280x1024x24 +extension GLX"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
xvfb-run -a -s "$screen" ctest --test-dir build --output-on-failure -j"$jobs"
# Two builds of the last commit, in two other folders, give one package byte for byte.
./scripts/reproducible.sh

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
    -DLORENTZ_SANITIZE=ON -DLORENTZ_MODEL_ONLY=OFF -DLORENTZ_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
xvfb-run -a -s "$screen" ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
