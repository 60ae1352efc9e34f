# Sourced by the screenshot scripts: a work folder and a virtual X server
# (Xvfb, 1280 x 1024) on a free display, exported as DISPLAY; $app, the
# program the script starts, and the server are ended, and the folder
# removed, when the script exits. $name is the script's name for messages.
work=$(mktemp -d)
xvfb=""
app=""
finish() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

# Xvfb picks a free display number and reports it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "$name: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY
