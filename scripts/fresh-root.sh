#!/bin/sh
# Runs the README's two commands on a minimal Debian 12 made anew: a debootstrap root of the
# minbase variant with git and ca-certificates, holding a clone of this checkout's HEAD.
# There the test command runs, then the run command under a virtual X server, and a
# screenshot of that server must show the window; last the README's package is made,
# installed and removed. As root. The root stays in fresh-root/ until the next run, beside
# the logs and the screenshot (fresh-root/run.xwd).
set -eu
cd "$(dirname "$0")/.."
top=$PWD
work=$top/fresh-root
root=$work/root
src=/root/lorentz-gas

say() { echo "fresh-root: $*"; }
fail() { say "$*" >&2; exit 1; }

# Everything below runs in a mount namespace of its own: whatever becomes of this script,
# nothing that it mounts stays behind.
if [ "${FRESH_ROOT_NAMESPACE:-}" != 1 ]; then
    [ "$(id -u)" -eq 0 ] || fail "must run as root (debootstrap, chroot, mount)"
    FRESH_ROOT_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
fi

seconds_since() { echo $(($(date +%s) - $1)); }

mounts_under() { awk -v p="$1/" 'index($2, p) == 1 { print $2 }' /proc/self/mounts; }

unmount_all() {
    for m in $(mounts_under "$root" | sort -r); do
        umount "$m" || umount -l "$m"
    done
}

make_root() {
    [ -z "$(mounts_under "$root")" ] || fail "something is still mounted under $root"
    rm -rf --one-file-system "$work"
    mkdir -p "$work"
    debootstrap --variant=minbase --include=git,ca-certificates bookworm "$root" "$mirror" \
        >"$work/debootstrap.log" 2>&1
}

# A login on the new machine: nothing of this environment but a path, a home and a locale.
# npm (Node.js) in the root trusts the certificate authorities this machine trusts, as its
# network does (a proxy of its own may sign the registry's certificates).
login() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 NODE_EXTRA_CA_CERTS=/etc/ssl/host-ca-certificates.crt \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/sh -c "cd $src && $1"
}
# Offline, the root has a network of its own, so that its X servers share neither the abstract
# sockets nor the display numbers of the servers on this machine. For the Slurm cluster of the
# sweep's test its loopback is up, with an address beyond 127/8 too: without one the lookups
# that slurmd makes (getaddrinfo with AI_ADDRCONFIG) find no IPv4 address at all.
login_offline() {
    unshare --net sh -c 'ip link set lo up && ip addr add 10.254.0.1/32 dev lo; exec "$@"' sh chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/sh -c "cd $src && $1"
}

mirror=$(./scripts/debian-mirror.sh)
[ -n "$mirror" ] || fail "no Debian bookworm archive in the apt sources of this machine"
if ! command -v debootstrap >/dev/null || ! command -v ip >/dev/null; then
    say "installing debootstrap and iproute2"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap iproute2 >/dev/null
fi

start=$(date +%s)
say "making a minbase Debian 12 root from $mirror"
if ! make_root; then
    say "debootstrap failed; once more in 10 s"
    sleep 10
    if ! make_root; then
        if grep -q "Failed getting release file\|Couldn't download" "$work/debootstrap.log"; then
            fail "the Debian mirror $mirror cannot be reached (see $work/debootstrap.log)"
        fi
        tail -n 20 "$work/debootstrap.log" >&2
        fail "debootstrap failed twice (see $work/debootstrap.log)"
    fi
fi
say "debootstrap: $(seconds_since "$start") s"

git clone -q "$top" "$root$src"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/host-ca-certificates.crt"
# As Debian's installer names the machine, for the daemons that look up their own name.
printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n' "$(hostname)" >"$root/etc/hosts"
# Packages installed in the root start no services.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"

trap unmount_all EXIT
trap 'exit 1' INT TERM
mount -t proc proc "$root/proc"
# The machine's /sys with its cgroup file systems, as a booted system has them (slurmd wants them).
mount --rbind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs tmpfs "$root/dev/shm"

# The test command installs what is missing itself; doing that first, while the root is
# online, lets the tests run offline.
phase=$(date +%s)
login ./scripts/setup.sh >"$work/setup.log" 2>&1 || { cat "$work/setup.log" >&2; fail "set-up failed"; }
say "set-up: $(seconds_since "$phase") s"

phase=$(date +%s)
login_offline ./scripts/test.sh >"$work/test.log" 2>&1 || {
    tail -n 60 "$work/test.log" >&2
    fail "the test command failed in the root (see $work/test.log)"
}
say "test command, both builds with their tests: $(seconds_since "$phase") s"

# The run command on a virtual screen whose frame buffer is a file in XWD format: once the
# program has drawn its window, the screen holds far more than one colour.
cat >"$root/tmp/run-on-screen.sh" <<'EOF'
colours() {
    header=$(od -An -N4 -tu4 --endian=big "$1" | tr -d ' ')
    map=$(od -An -j76 -N4 -tu4 --endian=big "$1" | tr -d ' ')
    tail -c +$((header + 12 * map + 1)) "$1" | od -An -v -tx4 -w4 | sort -u | wc -l
}
rm -rf /tmp/screen && mkdir /tmp/screen
Xvfb :7 -screen 0 1280x1024x24 +extension GLX -noreset -fbdir /tmp/screen 2>/tmp/screen/xvfb.log &
server=$!
sleep 1
DISPLAY=:7 ./scripts/run.sh >/tmp/screen/run.log 2>&1 &
program=$!
found=0
for second in $(seq 60); do
    kill -0 $program 2>/dev/null || break
    found=$(colours /tmp/screen/Xvfb_screen0)
    [ "$found" -gt 16 ] && break
    sleep 1
done
sleep 3
cp /tmp/screen/Xvfb_screen0 /tmp/screen/run.xwd
echo "$found colours after $second s" >/tmp/screen/result
kill $program 2>/dev/null || { echo "the program ended early" >>/tmp/screen/result; found=0; }
kill $server
wait
[ "$found" -gt 16 ]
EOF
phase=$(date +%s)
if ! login_offline 'sh /tmp/run-on-screen.sh'; then
    cat "$root/tmp/screen/run.log" "$root/tmp/screen/result" >&2
    fail "the run command showed no window"
fi
cp "$root/tmp/screen/run.xwd" "$work/run.xwd"
say "run command: the window appeared, $(cat "$root/tmp/screen/result"), $(seconds_since "$phase") s"
# The README's recipe for the package, online again for the packages it depends on: made,
# installed, its programs answering, removed with what only it brought.
phase=$(date +%s)
login 'export DEBIAN_FRONTEND=noninteractive
    cd build && rm -f lorentz-gas_*.deb && cpack -G DEB >/dev/null
    apt-get install -y -qq ./lorentz-gas_*_amd64.deb >/dev/null
    lorentz-gas --version && lorentz-gas-batch --version && test -f /usr/share/man/man1/lorentz-gas.1.gz
    apt-get remove -y -qq lorentz-gas >/dev/null && apt-get autoremove -y -qq >/dev/null
    ! test -e /usr/bin/lorentz-gas' >"$work/package.log" 2>&1 || {
    cat "$work/package.log" >&2
    fail "the README's recipe for the package failed in the root"
}
say "package: made, installed ($(grep "^lorentz-gas " "$work/package.log")), removed, $(seconds_since "$phase") s"
say "all done in $(seconds_since "$start") s"
