#!/bin/sh
# Takes the README's picture of the three windows from the real program: runs
# it in a virtual X server (Xvfb), loads the bundled texture through the
# control panel's dialog, presses Start, and writes the screen's part with the
# three windows, each labelled, as a PNG.
#
#   scripts/screenshot.sh [PROGRAM [OUTPUT]]
#
# PROGRAM defaults to build/bin/texelvue (the bundled Sm_Defence.bmp beside
# it), OUTPUT to docs/three-windows.png. Exits non-zero when any step fails.
# Every process started here is ended here, by its id.
set -eu
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/bin/texelvue}")
output=$(realpath -m "${2:-docs/three-windows.png}")
texture="$(dirname "$program")/Sm_Defence.bmp"
[ -x "$program" ] || { echo "screenshot: no program at $program" >&2; exit 1; }
[ -f "$texture" ] || { echo "screenshot: no bundled texture at $texture" >&2; exit 1; }

name=screenshot
. scripts/xvfb-session.sh # (the folder above this script is the current one)

# The program in a folder of its own (in English), with the texture beside it; its start-up
# fetch goes to a port where nothing listens and fails at once.
cp "$program" "$texture" "$work/"
LANGUAGE=en TEXELVUE_TEXTURE_URL="http://127.0.0.1:9/Sm_Defence.bmp" "$work/$(basename "$program")" \
    >"$work/program.log" 2>&1 &
app=$!

window() { # the id of the program's visible window with this exact title
    for _ in $(seq 100); do
        id=$(xdotool search --all --onlyvisible --pid "$app" --name "^$1\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "screenshot: no window '$1'" >&2
    return 1
}
click() { # window, x, y inside it
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

panel=$(window "Control Panel")
view=$(window "Texelvue")
sleep 1
# Texture Load: the dialog opens in the program's folder; type the name. With
# no window manager the keys go to the window under the pointer.
click "$panel" 216 104
dialog=$(window "Open")
sleep 1
xdotool mousemove --window "$dialog" 300 200
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "$work/Sm_Defence.bmp"
xdotool key Return
texture_window=$(window "Texture")
click "$panel" 216 128
sleep 1

# Side by side with room for a label above each.
xdotool windowmove "$panel" 20 40
xdotool windowmove "$texture_window" 20 300
xdotool windowmove "$view" 510 40
sleep 1
import -silent -window root -crop 1130x670+0+0 +repage "$work/screen.png"
# A view that Start drew shows the texture's colours, not one white.
colours=$(convert "$work/screen.png" -crop 600x600+510+40 +repage -format %k info:)
[ "$colours" -gt 2 ] || { echo "screenshot: the view shows $colours colours: no texture drawn" >&2; exit 1; }
convert "$work/screen.png" -fill '#f0f0f0' -draw 'rectangle 0,0 1130,36' -draw 'rectangle 0,250 500,298' \
    -font DejaVu-Sans -pointsize 18 -fill black \
    -annotate +20+28 'Control panel' -annotate +20+288 'Texture window' \
    -annotate +510+28 'View window (600 x 600): left drag turns, right drag moves nearer' \
    -define png:exclude-chunks=date,time "$output.part"
mv "$output.part" "$output"
echo "screenshot: wrote $output"
