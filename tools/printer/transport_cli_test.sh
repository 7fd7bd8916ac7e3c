#!/bin/sh
# Drives the printer-diagnosis commands of zolvo-printer with stand-in CUPS programs first on PATH
# and loopback ports only: printers, send --printer, send --tcp, test-connection.
. "$(dirname "$0")/cli_test_lib.sh"

mkdir -p "$work/bin" "$work/tmp" "$work/appdata"
cat >"$work/bin/lpstat" <<'SH'
#!/bin/sh
[ "$1" = "-e" ] && printf 'XP-80C\nKitchen_Raw\n'
[ "$1" = "-r" ] && echo "scheduler is running"
exit 0
SH
cat >"$work/bin/lp" <<'SH'
#!/bin/sh
printf '%s\n' "$@" >"$FAKE_DIR/lp-args"
for a in "$@"; do last="$a"; done
cp "$last" "$FAKE_DIR/lp-data"
[ "$2" = "Broken" ] && { echo "lp: Error - The printer or class does not exist." >&2; exit 1; }
echo "request id is $2-1 (1 file(s))"
SH
chmod +x "$work/bin/lpstat" "$work/bin/lp"
export PATH="$work/bin:$PATH" FAKE_DIR="$work" TMPDIR="$work/tmp" APPDATA="$work/appdata"
printf '\033@raw\000bytes\377' >"$work/job.bin"


expect 0 printers
[ "$(cat "$work/out")" = "$(printf 'XP-80C\nKitchen_Raw')" ] || fail "printers lists the CUPS queues"

expect 0 send --printer "Counter XP" "$work/job.bin"
cmp -s "$work/job.bin" "$work/lp-data" || fail "send --printer hands the file over unchanged"
[ "$(head -4 "$work/lp-args" | tr '\n' '|')" = "-d|Counter XP|-o|raw|" ] || fail "lp -d NAME -o raw"
! ls "$work/tmp" | grep -q rawjob_ || fail "temporary job files left behind"

expect 1 send --printer Broken "$work/job.bin"
grep -q '^zolvo-printer: Print failed: lp: Error' "$work/err" || fail "spooler refusal is the error line"
ls "$work/appdata/ZolvoOffline/logs/"print-error-*.log >/dev/null 2>&1 || fail "error log block written"
! ls "$work/tmp" | grep -q rawjob_ || fail "temporary job files left behind after a failure"

# Port 1 on loopback: nothing listens there, so the connection is refused at once.
expect 1 send --tcp 127.0.0.1:1 "$work/job.bin"
grep -q '127.0.0.1:1' "$work/err" || fail "send --tcp names host and port"
"$tool" test-connection 127.0.0.1:1 >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "test-connection to a closed port exits 1"
grep -q 'not reachable' "$work/out" || fail "test-connection says not reachable"

expect 2 send "$work/job.bin"
expect 2 send --printer P --tcp 127.0.0.1:9100 "$work/job.bin"
expect 2 send --tcp 127.0.0.1 "$work/job.bin"
expect 2 send --tcp 127.0.0.1:9100 "$work/missing.bin"
expect 2 test-connection 127.0.0.1:70000
expect 2 test-connection
expect 2 printers extra

[ "$failures" -eq 0 ] && echo "all transport command checks passed"
exit "$failures"
