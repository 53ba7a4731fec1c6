#!/bin/sh
# Builds the package of the last commit twice, from two clones in folders of different names,
# and checks that the two packages are the same byte for byte; the folders are removed after.
set -eu
cd "$(dirname "$0")/.."
top=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for side in a second-with-a-longer-name; do
    source=$work/$side/lorentz-gas
    git clone -q "$top" "$source"
    # Only what the package holds; cpack would otherwise build the tests as well.
    cmake -S "$source" -B "$source/build-$side" -DCMAKE_BUILD_TYPE=Release -DLORENTZ_BENCHMARKS=OFF \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
    cmake --build "$source/build-$side" -j"$(nproc)" \
        --target lorentz-gas lorentz-gas-batch theory_document documentation web_page >/dev/null
    (cd "$source/build-$side" && cpack -G DEB >/dev/null)
    package=$(cd "$source/build-$side" && ls lorentz-gas_*.deb)
    mv "$source/build-$side/$package" "$work/$side.deb"
done
if cmp "$work/a.deb" "$work/second-with-a-longer-name.deb"; then
    echo "reproducible: two builds gave one package, $package"
else
    echo "reproducible: two builds of one commit gave different packages" >&2
    exit 1
fi
