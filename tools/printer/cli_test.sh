#!/bin/sh
# Drives zolvo-printer end to end: usage errors exit 2 with one line, files render and encode.
. "$(dirname "$0")/cli_test_lib.sh"

hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }

printf 'not a picture' >"$work/bad.png"

expect 2
expect 2 frobnicate
expect 2 render
expect 2 render test-receipt
expect 2 render bogus -o "$work/x.png"
expect 2 render test-receipt --paper 57 -o "$work/x.png"
expect 2 render test-receipt --usd -5 -o "$work/x.png"
expect 2 render test-receipt --usd -o "$work/x.png"
expect 2 render test-receipt --logo "$work/missing.png" -o "$work/x.png"
expect 2 render test-receipt --qr "$work/bad.png" -o "$work/x.png"
expect 2 render test-receipt --item "no quantity" -o "$work/x.png"
for price in nan inf -inf 1e300 -1 1000000001; do
  expect 2 render test-receipt --item "Coffee;1;$price" -o "$work/x.png"
done
expect 2 render test-receipt --item "$(head -c 300 /dev/zero | tr '\0' x);1;1000" -o "$work/x.png"
expect 2 render test-receipt --shop "$(head -c 300 /dev/zero | tr '\0' x)" -o "$work/x.png"
expect 2 render kitchen-sample --vat -o "$work/x.png"
expect 2 render test-receipt --colour red -o "$work/x.png"
expect 2 encode escpos "$work/missing.png" -o "$work/x.bin"
expect 2 encode escpos "$work/bad.png" -o "$work/x.bin"
expect 2 encode tspl "$work/bad.png" -o "$work/x.bin"
expect 2 encode zpl "$work/bad.png" -o "$work/x.bin"
# A FIFO as input would block every command: refused as not a regular file (a writer that never
# comes must not matter).
mkfifo "$work/fifo.png"
expect 2 encode escpos "$work/fifo.png" -o "$work/x.bin"
expect 2 render test-receipt --logo "$work/fifo.png" -o "$work/x.png"
# A receipt takes as many lines as one send of an order (the sample's three and the --item ones):
# one more, or two thousand, is refused before anything is drawn.
receipt_with() {
  count=$1 want=$2 out=$3
  set -- render test-receipt -o "$out"
  i=0
  while [ "$i" -lt "$count" ]; do
    set -- "$@" --item "ເຂົ້າຜັດ $i;1;25000"
    i=$((i + 1))
  done
  expect "$want" "$@"
}
receipt_with 98 2 "$work/x.png"
grep -q 'at most 100 lines' "$work/err" || fail "101 lines: $(cat "$work/err")"
receipt_with 2000 2 "$work/x.png"
grep -q 'at most 100 lines' "$work/err" || fail "2003 lines: $(cat "$work/err")"
[ ! -e "$work/x.png" ] && [ ! -e "$work/x.bin" ] || fail "an output file was written after an error"

expect 0 help
expect 0 render test-receipt --paper 58 --vat --usd 21000 --thb 600 --shop "ຮ້ານ ທົດລອງ" \
  --phone "020 5555 1234" --whatsapp "020 5555 1234" --item "中文;2;15000" -o "$work/r.png"
expect 2 encode tspl "$work/r.png" -o "$work/t.bin"
expect 0 encode escpos "$work/r.png" -o "$work/r.bin"
expect 0 encode tspl "$work/r.png" --paper 58 -o "$work/t.bin"
receipt_with 97 0 "$work/long.png"
[ -s "$work/long.png" ] || fail "a receipt of 100 lines was not drawn"
expect 0 render kitchen-sample -o "$work/k.png"
expect 0 render counter-sample -o "$work/c.png"
expect 1 render counter-sample -o "$work/no/such/folder/c.png"

case $(hex "$work/r.bin") in
  1b401d763000*1b64021d564100) ;;
  *) fail "ESC/POS stream framing" ;;
esac
head -c 11 "$work/t.bin" | grep -q '^SIZE 58 mm,' || fail "TSPL SIZE line"
# 384 dots wide: 48 bytes a row in the band header.
[ "$(hex "$work/r.bin" | cut -c 13-16)" = "3000" ] || fail "ESC/POS width bytes"

[ "$failures" -eq 0 ] && echo "all zolvo-printer checks passed"
exit "$failures"
