#!/bin/sh
# Builds Texelvue and starts it.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh run
exec ./build/bin/texelvue "$@"
