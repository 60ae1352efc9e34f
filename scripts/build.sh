#!/bin/sh
# Configures and builds the project in build/ (Release).
#   build.sh run   only the programs and their desktop files
#   build.sh test  everything, tests and benchmark included (the default)
set -eu
cd "$(dirname "$0")/.."
MODE=${1:-test}
./scripts/deps.sh "$MODE"
if [ "$MODE" = run ]; then
    # A first configuration leaves out what needs the test packages; a folder
    # that the tests configured keeps its settings.
    FIRST=""
    [ -f build/CMakeCache.txt ] || FIRST="-DTEXELVUE_BUILD_TESTS=OFF -DTEXELVUE_BUILD_BENCHMARKS=OFF"
    # shellcheck disable=SC2086
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $FIRST
    cmake --build build -j "$(nproc)" --target texelvue texelvue-render texelvue_desktop_files
else
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTEXELVUE_BUILD_TESTS=ON -DTEXELVUE_BUILD_BENCHMARKS=ON
    cmake --build build -j "$(nproc)"
fi
