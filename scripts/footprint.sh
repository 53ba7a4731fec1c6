#!/bin/sh
# What the package pulls in on a minimal Debian 12: the packages apt would install with it and
# the disk space they take, with recommended packages and without. As root: the minimal
# system is a debootstrap root of the minbase variant, made anew in footprint/ and left there.
#   ./scripts/footprint.sh build/lorentz-gas_*_amd64.deb
set -eu
[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "footprint: must run as root (debootstrap, chroot)" >&2; exit 1; }
package=$(realpath "$1")
cd "$(dirname "$0")/.."
root=$PWD/footprint/root
mirror=$(./scripts/debian-mirror.sh)
[ -n "$mirror" ] || { echo "footprint: no Debian bookworm archive in the apt sources" >&2; exit 1; }

rm -rf --one-file-system footprint
mkdir -p footprint
debootstrap --variant=minbase bookworm "$root" "$mirror" >footprint/debootstrap.log 2>&1
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$package" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i LANG=C PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }
in_root apt-get update -qq

# apt's own summary of an install that it is told not to make.
summary() {
    in_root apt-get install --assume-no "$@" "/tmp/$(basename "$package")" 2>/dev/null \
        | awk '/newly installed/ { n = $3 }
               /additional disk space/ { s = $4 " " $5 }
               END { print n " packages, " s }'
}
echo "with recommended packages:    $(summary)"
echo "without recommended packages: $(summary --no-install-recommends)"
