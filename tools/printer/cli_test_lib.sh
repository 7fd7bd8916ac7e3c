# Shared by the zolvo-printer command tests: sourced with the tool's path as $1.
# Gives $tool, a private $work folder removed on exit, fail() and expect().
set -u
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect CODE ARGS...: runs the tool and checks the exit code; a failure leaves one error line.
expect() {
  code=$1; shift
  "$tool" "$@" >"$work/out" 2>"$work/err"
  got=$?
  [ "$got" -eq "$code" ] || fail "$* -> exit $got, wanted $code"
  if [ "$code" -ne 0 ]; then
    lines=$(grep -c '^zolvo-printer: ' "$work/err")
    [ "$lines" -eq 1 ] || fail "$* -> $lines error lines"
  fi
}
