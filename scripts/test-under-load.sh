#!/bin/sh
# Runs the whole test suite RUNS times (10 unless given) in build/ while the
# machine is kept busy, and prints how many runs passed: the tests wait for
# what they check, never for a fixed time, and must hold on a loaded machine.
# The load is `stress-ng --cpu 4` where stress-ng is installed (Debian:
# apt-get install stress-ng), otherwise a second `ctest -j2` over and over.
# Not part of CI: a run takes some minutes. The failed runs' logs stay in
# build/under-load/.
set -u
cd "$(dirname "$0")/.."
RUNS=${1:-10}
BUILD=${BUILD:-build}
JOBS=${JOBS:-2}
LOGS="$BUILD/under-load"
mkdir -p "$LOGS"

if command -v stress-ng >/dev/null 2>&1; then
    stress-ng --cpu 4 --quiet 2>/dev/null &
    LOAD=$!
    echo "load: stress-ng --cpu 4"
else
    # The README picture's test writes a file of the build; the load leaves it out.
    (while :; do ctest --test-dir "$BUILD" -j2 -E readme_screenshot >/dev/null 2>&1; done) &
    LOAD=$!
    echo "load: ctest -j2 over and over (stress-ng is not installed)"
fi
stop_load() {
    pkill -P "$LOAD" 2>/dev/null
    kill "$LOAD" 2>/dev/null
    wait "$LOAD" 2>/dev/null
}
trap 'stop_load; exit 130' INT TERM

passed=0
run=1
while [ "$run" -le "$RUNS" ]; do
    log="$LOGS/run-$run.log"
    if ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure >"$log" 2>&1; then
        passed=$((passed + 1))
        rm -f "$log"
        echo "run $run: passed"
    else
        echo "run $run: failed ($(grep -c 'Failed\|Timeout' "$log") tests; see $log)"
        grep -E '^[[:space:]]*[0-9]+ - ' "$log" | sed 's/^/    /'
    fi
    run=$((run + 1))
done
stop_load
echo "$passed of $RUNS runs passed under load"
[ "$passed" -eq "$RUNS" ]
