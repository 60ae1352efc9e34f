#!/bin/sh
# Makes the sample lesson's video with the command-line renderer, at 1280x720
# and 30 frames a second, in the format the build writes (the extension from
# `texelvue-render --help`: .mp4 or .webm).
#
#   scripts/path-video.sh [TOOL [STEM]]
#
# TOOL defaults to build/bin/texelvue-render, STEM to build/lesson: the video
# is STEM.mp4 or STEM.webm. Exits non-zero when the build writes no video or
# the render fails.
set -eu
cd "$(dirname "$0")/.."
tool=$(realpath "${1:-build/bin/texelvue-render}")
stem=$(realpath -m "${2:-build/lesson}")
extension=$("$tool" --help | sed -n 's/.*(\.\(mp4\|webm\)).*/\1/p' | head -n 1)
if [ -z "$extension" ]; then
    echo "path-video.sh: this build writes no video" >&2
    exit 1
fi
exec "$tool" --path docs/examples/lesson.texelvue-path.json --video "$stem.$extension" \
    --size 1280x720 --fit --quiet
