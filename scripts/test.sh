#!/bin/sh
# Builds Texelvue and runs every test; then runs them again built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and fuzzes the texture
# loader and the number conversions for a minute.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
./scripts/test-sanitizers.sh
./scripts/fuzz.sh 60
