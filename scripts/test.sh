#!/bin/sh
# Builds Texelvue and runs every test; builds the Debian package and checks
# it installed in a fresh root; then runs the tests again built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and fuzzes the texture
# loader and the number conversions for a minute.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh test
ctest --test-dir build --output-on-failure -j "$(nproc)"
./scripts/test-install.sh
./scripts/test-sanitizers.sh
./scripts/fuzz.sh 60
