#!/bin/sh
# Takes the user's guide's pictures of the program in German from the real
# program in a virtual X server (Xvfb): the view window's menu with the
# sampling lab's submenu open, and the guide's own window (F1 over the view).
#
#   scripts/guide-screenshots.sh [PROGRAM [FOLDER]]
#
# PROGRAM defaults to build/bin/texelvue (its catalogues and guide in the
# build's data folder), FOLDER to docs/. Writes german-lab-menu.png and
# guide-window.png there. Every process started here is ended here, by its id.
set -eu
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/bin/texelvue}")
folder=$(realpath -m "${2:-docs}")
texture="$(dirname "$program")/Sm_Defence.bmp"
[ -x "$program" ] || { echo "guide-screenshots: no program at $program" >&2; exit 1; }

name=guide-screenshots
. scripts/xvfb-session.sh # (the folder above this script is the current one)

(cd "$work" && LANGUAGE=de LC_ALL=C.UTF-8 TEXELVUE_TEXTURE_URL="http://127.0.0.1:9/Sm_Defence.bmp" \
    exec "$program" >"$work/program.log" 2>&1) &
app=$!

window() { # the id of a visible window with this exact title
    for _ in $(seq 100); do
        id=$(xdotool search --all --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "guide-screenshots: no window '$1'" >&2
    return 1
}
click() { # window, x, y inside it, button
    xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}

panel=$(window "Steuerung")
view=$(window "Texelvue")
sleep 1
# Textur laden: the dialog opens in the program's folder; type the texture's path.
click "$panel" 216 104
dialog=$(window "Öffnen")
sleep 1
xdotool mousemove --window "$dialog" 300 200
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "$texture"
xdotool key Return
window "Textur" >/dev/null
click "$panel" 216 128
sleep 1

# The view window's menu, its first item (Abtastung) opened with the keys.
# Without a window manager the windows overlap where they start: apart.
xdotool windowmove "$view" 20 20
xdotool windowmove "$panel" 900 20
xdotool windowmove "$(window "Textur")" 900 300
sleep 0.5
click "$view" 60 60 3
sleep 1
xdotool key Down Right
sleep 1
import -window root "$work/menu.png"
convert "$work/menu.png" -crop 860x790+20+20 +repage "$folder/german-lab-menu.png"
xdotool key Escape Escape
sleep 0.5

# F1 over the view window: the guide at the view window's keys.
xdotool mousemove --window "$view" 300 300 click 1
xdotool key F1
guide=$(window "Texelvue-Benutzerhandbuch")
xdotool windowmove "$guide" 0 0
sleep 1.5
import -window "$guide" "$folder/guide-window.png"
echo "guide-screenshots: wrote $folder/german-lab-menu.png and $folder/guide-window.png"
