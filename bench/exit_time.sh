#!/usr/bin/env bash
# How long the program takes to end after it is asked to quit, and how soon it opens again, on
# a data folder holding the benchmarks' 1,000,000-order file.
#
#   bench/exit_time.sh BUILD_DIR [ROUNDS]
#
# The quit request is SIGTERM, which takes the same path as closing the window (the event loop
# ends, the exit work runs, the database closes). Each round:
#   exit    SIGTERM → process ended, once the program is up and its start-up check has passed;
#   reopen  a second start launched right after the SIGTERM → its window up.
# A round where a background backup is running when the quit comes is marked "during backup".
# The order file comes from the benchmarks' cache (run orders_bench once to build it).
set -euo pipefail

build=${1:?build directory}
rounds=${2:-3}
app=${ZOLVO_APP:-$build/src/app/zolvo-lite}
source_db=${XDG_CACHE_HOME:-/tmp}/zolvo-bench/orders-1m-v2.db
[[ -x $app ]] || { echo "no $app" >&2; exit 1; }
[[ -f $source_db ]] || { echo "no $source_db (run orders_bench once)" >&2; exit 1; }

root=$(mktemp -d /tmp/zolvo-exit-time.XXXXXX)
trap 'rm -rf "$root"' EXIT
export APPDATA=$root QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$root/config
folder=$root/ZolvoOffline
mkdir -p "$folder"
cp "$source_db" "$folder/zolvo.db"
log=$folder/startup.log

now_ms() { date +%s%3N; }

# Waits until the start-up log of the current run holds `text`.
wait_for() {
    local text=$1 limit=$((SECONDS + 600))
    until grep -q -- "$text" "$log" 2>/dev/null; do
        ((SECONDS < limit)) || { echo "timed out waiting for: $text" >&2; return 1; }
        sleep 0.05
    done
}

# The start-up log's first line names its run ("=== startup <time> ===").
run_id() { head -n 2 "$log" 2>/dev/null | grep -m1 "=== startup" || true; }
# Waits until the log belongs to a run other than `$1` and holds `$2`.
wait_for_new_run() {
    local old=$1 text=$2
    until [[ $(run_id) != "$old" && -n $(run_id) ]] && grep -q -- "$text" "$log"; do sleep 0.02; done
}

# Sets $started to the new process's id (a child of this shell, so `wait` can time its end).
start_app() {
    "$app" >/dev/null 2>&1 &
    started=$!
}

echo "file: $(du -h "$folder/zolvo.db" | cut -f1) ($source_db)"
# The first start takes the file's schema steps and writes the day's first backup.
start_app; pid=$started
wait_for "integrity check ok"
wait_for "backup written" || true
kill -TERM "$pid"
wait "$pid" || true

for round in $(seq 1 "$rounds"); do
    # Even rounds quit while the day's backup is being written: without today's copy the start
    # writes one in the background once the file has passed its check.
    state="idle"
    if ((round % 2 == 0)); then
        rm -f "$folder"/backups/zolvo-"$(date +%Y%m%d)".db
        state="during the day's backup"
    fi
    old=$(run_id)
    start_app; pid=$started
    wait_for_new_run "$old" "integrity check ok"
    [[ $state == idle ]] || sleep 1
    old=$(run_id)
    t0=$(now_ms)
    kill -TERM "$pid"
    start_app; second=$started
    wait "$pid" || true
    t1=$(now_ms)
    # The second start's log is a new file (the first run's is kept beside it).
    wait_for_new_run "$old" "UI event loop entered"
    t2=$(now_ms)
    echo "round $round ($state): exit $((t1 - t0)) ms; reopen (second start launched at the quit) window up after $((t2 - t0)) ms"
    grep -h "exit: backup" "$folder/startup-previous.log" | sed 's/^/    quit run: /' || true
    wait_for "integrity check ok"
    kill -TERM "$second"
    wait "$second" || true
done
# The start after an exit that left the backup unfinished writes it in the background.
old=$(run_id)
start_app; pid=$started
wait_for_new_run "$old" "integrity check ok"
t0=$(now_ms)
wait_for "step: backup written"
t1=$(now_ms)
echo "next start: backup written in the background $((t1 - t0)) ms after the start-up check"
kill -TERM "$pid"
wait "$pid" || true
ls -la "$folder/backups"
