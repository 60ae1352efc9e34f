#!/bin/sh
# Installs the Debian packages that are missing for one use of the project:
#   deps.sh run   building and running the programs (compiler, CMake, Qt,
#                 Qt's translation tools and its own catalogues, FFmpeg's
#                 libraries for video, EGL and Mesa's drivers for the GPU side)
#   deps.sh test  that, and what the tests, the benchmark, the fuzzers and the
#                 package checks need (the default)
set -eu

RUN_PACKAGES="cmake make g++ pkg-config qt6-base-dev qt6-svg-dev qt6-qpa-plugins
qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri"
TEST_PACKAGES="libbenchmark-dev libosmesa6-dev python3 xvfb xauth xdotool x11-utils imagemagick clang libclang-rt-14-dev
dpkg-dev file desktop-file-utils appstream lintian man-db locales-all"

case "${1:-test}" in
run) PACKAGES="$RUN_PACKAGES" ;;
test) PACKAGES="$RUN_PACKAGES $TEST_PACKAGES" ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi
$SUDO apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
