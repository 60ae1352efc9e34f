#!/bin/sh
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ (GCC) and runs them: any memory fault, leak or undefined
# behaviour fails the run (leaks inside system libraries excepted:
# scripts/lsan.supp).
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh test
SANITIZE="-fsanitize=address,undefined -fno-omit-frame-pointer"
# GCC's bounds warnings misfire on instrumented code; the plain build keeps them.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEXELVUE_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$SANITIZE -Wno-array-bounds" \
    -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE"
cmake --build build-asan -j "$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0}"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
