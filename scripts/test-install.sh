#!/bin/sh
# Builds the Debian package and the source tarball from build/, checks the
# desktop entry, the AppStream metainfo and the package (lintian), unpacks the
# package into a fresh root and starts the programs from there: the windows
# come up without a network with the bundled texture in the user's data
# folder, in English and in German, the catalogues and the guide are there, and
# texelvue-render, its German messages and its manual page work. Prints how
# long it took.
set -eu
cd "$(dirname "$0")/.."
started=$(date +%s)
./scripts/deps.sh test

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target texelvue texelvue-render texelvue_desktop_files
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
rm -f build/texelvue_*.deb build/texelvue-*.tar.gz
(cd build && cpack -G DEB >/dev/null && cpack --config CPackSourceConfig.cmake >/dev/null)
DEB=$(ls build/texelvue_"$VERSION"-*.deb)
TARBALL=build/texelvue-$VERSION.tar.gz
echo "Built $DEB and $TARBALL"

WORK=$(mktemp -d)
XVFB_PID=""
PROGRAM_PID=""
cleanup() {
    if [ -n "$PROGRAM_PID" ]; then kill "$PROGRAM_PID" 2>/dev/null || true; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    chmod -R u+w "$WORK"
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "test-install: $*" >&2
    exit 1
}

# The source tarball holds the sources and none of the build folders.
tar -tzf "$TARBALL" >"$WORK/sources"
for file in CMakeLists.txt src/app/main.cpp packaging/CMakeLists.txt packaging/texelvue.desktop scripts/build.sh; do
    grep -qx "texelvue-$VERSION/$file" "$WORK/sources" || fail "$TARBALL lacks $file"
done
if grep -E "^texelvue-$VERSION/(build[^/]*|\.git)/" "$WORK/sources" | head -n 3 | grep .; then
    fail "$TARBALL holds build output or git's files"
fi

# The package: its files, its dependencies against this system's packages, lintian.
dpkg-deb -x "$DEB" "$WORK/root"
chmod 755 "$WORK" "$WORK/root"
INSTALLED=$WORK/root/usr
desktop-file-validate "$INSTALLED/share/applications/texelvue.desktop"
appstreamcli validate --no-net "$INSTALLED"/share/metainfo/*.metainfo.xml
apt-get install --simulate --no-install-recommends "./$DEB" >"$WORK/apt" 2>&1 || {
    cat "$WORK/apt"
    fail "apt cannot install $DEB"
}
# What lintian still finds in a package that CPack builds, and why it stays:
#   no-copyright-file  the project has not stated its licence yet, and the
#                      copyright file must name it
#   bogus-mail-host, bogus-mail-host-in-debian-changelog
#                      the maintainer's address is a placeholder until a
#                      release sets TEXELVUE_PACKAGE_MAINTAINER
#   initial-upload-closes-no-bugs
#                      the package is not uploaded to Debian, so no
#                      "intent to package" bug exists for it to close
lintian --fail-on error,warning \
    --suppress-tags no-copyright-file,bogus-mail-host,bogus-mail-host-in-debian-changelog,initial-upload-closes-no-bugs \
    "$DEB"

for size in 16x16 32x32 48x48 256x256; do
    [ -f "$INSTALLED/share/icons/hicolor/$size/apps/texelvue.png" ] || fail "no $size icon"
done
[ -f "$INSTALLED/share/icons/hicolor/scalable/apps/texelvue.svg" ] || fail "no scalable icon"

# The catalogues, the guide with every picture it shows, and the languages in
# the metainfo.
for language in de es; do
    [ -s "$INSTALLED/share/texelvue/translations/texelvue_$language.qm" ] || fail "no $language catalogue"
    grep -q "<lang percentage=\"100\">$language</lang>" "$INSTALLED"/share/metainfo/*.metainfo.xml ||
        fail "the metainfo does not list $language"
done
GUIDE=$INSTALLED/share/texelvue/guide
[ -s "$GUIDE/guide.md" ] || fail "no user's guide"
for picture in $(sed -n 's/.*](\([a-z0-9-]*\.png\)).*/\1/p' "$GUIDE/guide.md"); do
    [ -s "$GUIDE/$picture" ] || fail "the guide shows $picture, which is not installed"
done
LANGUAGE=de "$INSTALLED/bin/texelvue-render" --bogus 2>"$WORK/german" || true
grep -q "unbekannte Option" "$WORK/german" || fail "texelvue-render speaks no German: $(cat "$WORK/german")"

# texelvue-render from the unpacked package: its version, a render of the
# bundled texture, its manual page.
"$INSTALLED/bin/texelvue-render" --version | grep -q "$VERSION" || fail "texelvue-render --version does not name $VERSION"
"$INSTALLED/bin/texelvue-render" --texture "$INSTALLED/share/texelvue/Sm_Defence.bmp" --output "$WORK/view.png"
[ -s "$WORK/view.png" ] || fail "texelvue-render wrote no view"
MANPATH=$INSTALLED/share/man man -P cat texelvue-render 2>/dev/null | grep -q "texelvue-render - render" ||
    fail "man texelvue-render finds no page"
MANPATH=$INSTALLED/share/man man -P cat texelvue 2>/dev/null | grep -q "TEXELVUE_TEXTURE_URL" ||
    fail "man texelvue finds no page"

# The program, started as a user who cannot write to the program's folder
# (nobody when this runs as root, the folder made read-only otherwise), with
# the default texture's address on a port where nothing listens.
HOME_DIR=$WORK/home
mkdir -p "$HOME_DIR"
AS_USER=""
if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$HOME_DIR"
    AS_USER="setpriv --reuid=nobody --regid=nogroup --clear-groups"
else
    chmod a-w "$INSTALLED/bin"
fi
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# Xvfb picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 1 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
done
DISPLAY_NUMBER=$(cat "$WORK/display")
[ -n "$DISPLAY_NUMBER" ] || { cat "$WORK/xvfb.log"; fail "Xvfb did not start"; }
# shellcheck disable=SC2086
env -i PATH=/usr/bin:/bin HOME="$HOME_DIR" DISPLAY=":$DISPLAY_NUMBER" \
    TEXELVUE_TEXTURE_URL="http://127.0.0.1:$PORT/Sm_Defence.bmp" \
    $AS_USER "$INSTALLED/bin/texelvue" >"$WORK/texelvue.log" 2>&1 &
PROGRAM_PID=$!

windows=""
for _ in $(seq 1 100); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || { cat "$WORK/texelvue.log"; fail "texelvue ended at start-up"; }
    if DISPLAY=":$DISPLAY_NUMBER" xdotool search --onlyvisible --name '^Texelvue$' >/dev/null 2>&1 &&
        DISPLAY=":$DISPLAY_NUMBER" xdotool search --onlyvisible --name '^Control Panel$' >/dev/null 2>&1; then
        windows=up
        break
    fi
    sleep 0.1
done
[ -n "$windows" ] || { cat "$WORK/texelvue.log"; fail "the view window and the control panel did not come up in 10 s"; }
DATA_TEXTURE=$HOME_DIR/.local/share/texelvue/Sm_Defence.bmp
cmp -s "$DATA_TEXTURE" "$INSTALLED/share/texelvue/Sm_Defence.bmp" ||
    fail "the bundled texture is not in the user's data folder ($DATA_TEXTURE)"
[ ! -e "$INSTALLED/bin/Sm_Defence.bmp" ] || fail "the program wrote into its own folder"
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
PROGRAM_PID=""

# Once more in German: the panel comes up under its German title.
# shellcheck disable=SC2086
env -i PATH=/usr/bin:/bin HOME="$HOME_DIR" DISPLAY=":$DISPLAY_NUMBER" LANGUAGE=de \
    TEXELVUE_TEXTURE_URL="http://127.0.0.1:$PORT/Sm_Defence.bmp" \
    $AS_USER "$INSTALLED/bin/texelvue" >"$WORK/texelvue-de.log" 2>&1 &
PROGRAM_PID=$!
windows=""
for _ in $(seq 1 100); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || { cat "$WORK/texelvue-de.log"; fail "texelvue ended at start-up in German"; }
    if DISPLAY=":$DISPLAY_NUMBER" xdotool search --onlyvisible --name '^Steuerung$' >/dev/null 2>&1; then
        windows=up
        break
    fi
    sleep 0.1
done
[ -n "$windows" ] || { cat "$WORK/texelvue-de.log"; fail "the German control panel did not come up in 10 s"; }
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
PROGRAM_PID=""
echo "test-install: passed in $(($(date +%s) - started)) s"
