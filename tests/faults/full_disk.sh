#!/usr/bin/env bash
# PRINT # into a file that cannot grow (a full disk; here a file-size limit):
# the statement whose write failed says so, and the file keeps whole lines
# only, whether the failure comes while the program writes or when CLOSE
# writes out the last text.
#   full_disk.sh <tovarelle>
set -u
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config TZ=UTC
mkdir -p "$XDG_CONFIG_HOME"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# lines, limit in KiB, the statement expected to fail
check() {
  local lines=$1 limit=$2 failing=$3
  rm -f rec.txt
  cat > full.bas <<PROGRAM
open "output", 1, "rec.txt"
for i = 1 to $lines
print #1, "record"; i; "of the file, with some more text"
next
close 1
print "not reached"
PROGRAM
  (ulimit -f "$limit"; printf 'run full.bas\n\n\n' | timeout 60 "$exe" /c >out.txt 2>&1)
  local size
  size=$(stat -c %s rec.txt)
  grep -q '^ERROR - Error on output file\.$' out.txt || fail "$lines lines: no error: $(cat out.txt)"
  grep -qF "$failing" out.txt || fail "$lines lines: the error is not shown at $failing: $(cat out.txt)"
  grep -q 'not reached' out.txt && fail "$lines lines: the run went on after the failed write"
  [ "$size" -gt 0 ] || fail "$lines lines: nothing of the file was kept"
  [ "$size" -le $((limit * 1024)) ] || fail "$lines lines: the file is larger than the limit"
  [ "$(tail -c 1 rec.txt | od -An -c | tr -d ' ')" = '\n' ] || fail "$lines lines: the file ends inside a line"
  # Every line kept is a whole record, numbered in order.
  awk '{ if ($1 != "record" || $2 != NR || $0 !~ / of the file, with some more text$/) { bad = 1 } } END { exit bad }' rec.txt ||
    fail "$lines lines: a line of the file is not a whole record"
}

check 100000 60 'print #1, "record"'  # the failure comes while the lines are written
check 30 1 'close 1'                   # the text is still buffered when CLOSE writes it out

[ "$failures" -eq 0 ] || exit 1
echo "ok"
