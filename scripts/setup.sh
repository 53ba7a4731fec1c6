#!/bin/sh
# Installs every Debian package that building, running, testing, benchmarking and packaging
# need, on a minimal Debian 12 too.
# Quiet and quick when everything is already there; works as root or through sudo.
set -eu

# The fonts are named: fontconfig, content with any one of them, would not bring DejaVu beside
# Liberation. CPack's Debian generator needs file. The sine's test compares with MPFR; the
# model's WebAssembly build needs Emscripten and node. The sweeps' tests run GNU parallel and a
# one-node Slurm cluster, whose free ports ss (iproute2) finds; the package's tests show the
# manual pages with man.
PACKAGES="build-essential cmake pkg-config
qtbase5-dev libqt5opengl5-dev qt5-qmake qtbase5-dev-tools
libqwt-qt5-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev
libbenchmark-dev xvfb xauth fonts-dejavu-core fonts-liberation xdg-utils file
desktop-file-utils libxtst-dev poppler-utils help2man lintian
libqt5svg5-dev qttranslations5-l10n libmpfr-dev emscripten nodejs
parallel slurmctld slurmd slurm-client munge iproute2 man-db
chromium python3"

# The page for a browser: npm installs its packages from the lock file. A Node.js from
# elsewhere (NodeSource's) brings its own npm, which Debian's package would conflict with.
command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"

# The program opens its theory document with the desktop's PDF viewer: a light one where
# the machine has none. qpdfview's menu entry asks for its single instance over the session
# bus, and ends at once without one; in a plain X session (ssh -X, a bare X server) dbus-x11
# starts a bus for it.
viewer=$(xdg-mime query default application/pdf 2>/dev/null || true)
[ -n "$viewer" ] || PACKAGES="$PACKAGES qpdfview"
case "${viewer:-qpdfview.desktop}" in
    qpdfview*) PACKAGES="$PACKAGES dbus-x11" ;;
esac

# One query for all: the run command goes through here on every start.
# shellcheck disable=SC2086
installed=" $(dpkg-query -W -f='${db:Status-Abbrev}${Package}\n' $PACKAGES 2>/dev/null \
    | sed -n 's/^ii *//p' | tr '\n' ' ') "
missing=""
for p in $PACKAGES; do
    case "$installed" in
        *" $p "*) ;;
        *) missing="$missing $p" ;;
    esac
done

# The page for a browser takes uPlot and playwright-core from the npm registry, by its lock
# file, into web/node_modules: here, while the machine is online, so that builds need no
# network. As the user who runs this, not root.
install_npm_packages() {
    web="$(dirname "$0")/../web"
    [ "$web/node_modules/.package-lock.json" -nt "$web/package-lock.json" ] && return 0
    echo "Installing the page's npm packages (web/node_modules) from web/package-lock.json"
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

if [ -z "$missing" ]; then
    install_npm_packages
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
echo "Installing the Debian packages that are missing, with what they depend on (on a minimal"
echo "Debian 12 about 440 packages: a minute and a half from a near mirror, longer from a far one):"
echo "$missing" | fold -s -w 96
export DEBIAN_FRONTEND=noninteractive
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
install_npm_packages
