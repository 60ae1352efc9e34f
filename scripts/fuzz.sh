#!/bin/sh
# Fuzzes the texture loader (and, for a sixth of the time each, the view and
# path file readers and the number conversions) for SECONDS seconds in all, with clang's
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer. Builds in
# build-fuzz/; the corpus grows in build-fuzz/corpus-*/ from run to run, and an
# input that crashes, hangs or allocates too much is written to
# build-fuzz/findings/.
set -eu
cd "$(dirname "$0")/.."
SECONDS_IN_ALL=${1:-60}
JOBS=${JOBS:-2}
./scripts/deps.sh test

cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j "$JOBS" --target fuzz_texture_loader fuzz_numbers fuzz_view_file fuzz_path_file make_seed_corpus

./build-fuzz/bin/make_seed_corpus build-fuzz/seeds
mkdir -p build-fuzz/corpus-loader build-fuzz/corpus-numbers build-fuzz/corpus-views build-fuzz/corpus-paths build-fuzz/findings

NUMBERS_SECONDS=$((SECONDS_IN_ALL / 6))
[ "$NUMBERS_SECONDS" -lt 1 ] && NUMBERS_SECONDS=1
VIEWS_SECONDS=$NUMBERS_SECONDS
PATHS_SECONDS=$NUMBERS_SECONDS
LOADER_SECONDS=$((SECONDS_IN_ALL - NUMBERS_SECONDS - VIEWS_SECONDS - PATHS_SECONDS))
[ "$LOADER_SECONDS" -lt 1 ] && LOADER_SECONDS=1

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export QT_QPA_PLATFORM=offscreen

# The loader refuses pictures above 16 Mi texels before decoding them; the
# largest buffer it may ask for is such a picture at 8 bytes a texel (128 MiB,
# a 16-bit PNG). Any allocation above 160 MiB, a run above 1.5 GiB, or an
# input that takes longer than 30 s is a finding (the loader gives up reading
# after 5 s; a picture near the bound takes some seconds under the sanitizers,
# and a file of a hundred bytes can claim one).
./build-fuzz/bin/fuzz_texture_loader \
    -max_total_time="$LOADER_SECONDS" -timeout=30 -report_slow_units=30 -rss_limit_mb=1536 -malloc_limit_mb=160 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/loader- \
    build-fuzz/corpus-loader build-fuzz/seeds

./build-fuzz/bin/fuzz_numbers \
    -max_total_time="$NUMBERS_SECONDS" -timeout=5 -rss_limit_mb=1024 -max_len=512 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/findings/numbers- \
    -dict=fuzz/numbers.dict build-fuzz/corpus-numbers

# View files: valid ones of both versions and broken ones (fuzz/view-seeds/);
# the reader never takes more than 1 MiB.
./build-fuzz/bin/fuzz_view_file \
    -max_total_time="$VIEWS_SECONDS" -timeout=10 -rss_limit_mb=1024 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/findings/views- \
    -dict=fuzz/view.dict build-fuzz/corpus-views fuzz/view-seeds

# Path files: keyframes inline, named view files (none exist under /paths,
# /dev/zero among them) and test patterns (fuzz/path-seeds/).
./build-fuzz/bin/fuzz_path_file \
    -max_total_time="$PATHS_SECONDS" -timeout=10 -rss_limit_mb=1024 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/findings/paths- \
    -dict=fuzz/path.dict build-fuzz/corpus-paths fuzz/path-seeds
