#!/usr/bin/env bash
# How long the program takes to end when it is asked to quit in its first seconds, while the
# start-up integrity check of the benchmarks' 1,000,000-order file still runs in the background.
#
#   bench/exit_during_check.sh BUILD_DIR [ROUNDS]
#
# Each round starts the program on the file, waits until its window is up and the check has
# begun, waits a further 0-2 s (so the quits fall all over the check's first seconds), sends
# SIGTERM and times the process's end. The last line gives the longest of the rounds.
# The order file comes from the benchmarks' cache (run orders_bench once to build it).
set -euo pipefail

build=${1:?build directory}
rounds=${2:-20}
app=${ZOLVO_APP:-$build/src/app/zolvo-lite}
source_db=${XDG_CACHE_HOME:-/tmp}/zolvo-bench/orders-1m-v2.db
[[ -x $app ]] || { echo "no $app" >&2; exit 1; }
[[ -f $source_db ]] || { echo "no $source_db (run orders_bench once)" >&2; exit 1; }

root=$(mktemp -d /tmp/zolvo-exit-check.XXXXXX)
trap 'rm -rf "$root"' EXIT
export APPDATA=$root QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$root/config
folder=$root/ZolvoOffline
mkdir -p "$folder"
cp "$source_db" "$folder/zolvo.db"
log=$folder/startup.log

now_ms() { date +%s%3N; }
run_id() { head -n 2 "$log" 2>/dev/null | grep -m1 "=== startup" || true; }
# Waits until the log belongs to a run other than `$1` and holds `$2`.
wait_for_new_run() {
    local old=$1 text=$2 limit=$((SECONDS + 600))
    until [[ $(run_id) != "$old" && -n $(run_id) ]] && grep -q -- "$text" "$log"; do
        ((SECONDS < limit)) || { echo "timed out waiting for: $text" >&2; return 1; }
        sleep 0.02
    done
}

echo "file: $(du -h "$folder/zolvo.db" | cut -f1) ($source_db)"
longest=0
for round in $(seq 1 "$rounds"); do
    old=$(run_id)
    "$app" >/dev/null 2>&1 &
    pid=$!
    wait_for_new_run "$old" "integrity check running"
    sleep "$((RANDOM % 2)).$((RANDOM % 10))"
    t0=$(now_ms)
    kill -TERM "$pid"
    code=0
    wait "$pid" || code=$?
    t1=$(now_ms)
    took=$((t1 - t0))
    ((took > longest)) && longest=$took
    said=$(grep -ho "integrity check stopped\|integrity check ok" "$log" | tail -n 1 || true)
    echo "round $round: exit $took ms (exit code $code; ${said:-no check line})"
done
echo "longest exit of $rounds: $longest ms"
