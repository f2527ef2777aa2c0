#!/usr/bin/env bash
# A written file whose close() fails (a network file system reports there a
# write-back it lost): CLOSE, and the close at the end of a run, report the
# mode's write error, and the run does not go on as if the file were safe. A
# file only read reports nothing. The failure comes from a library loaded
# with LD_PRELOAD that fails close() and fclose() of one file name.
#   failed_close.sh <tovarelle> <close_fails library>
set -u
exe=$1
library=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config TZ=UTC
mkdir -p "$XDG_CONFIG_HOME"
# The sanitizer build wants its runtime first among the loaded libraries.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# name, the program's lines before the close (the file is rec.dat on channel
# 2), how it is closed ("close 2" or "end": when the run ends), the error
# expected ("" for none)
check() {
  local name=$1 body=$2 closing=$3 expected=$4
  rm -f rec.dat out.txt
  [ -n "$expected" ] || printf 'a file to read\n' > rec.dat
  printf '%s\n' "$body" > close.bas
  if [ "$closing" = end ]; then
    printf 'print "ran on"\n' >> close.bas
  else
    printf '%s\nprint "ran on"\n' "$closing" >> close.bas
  fi
  printf 'run close.bas\n\n\n' | TOV_TEST_CLOSE_FAILS=rec.dat LD_PRELOAD=$library timeout 60 "$exe" /c >out.txt 2>&1
  if [ -z "$expected" ]; then
    grep -q '^ERROR - ' out.txt && fail "$name: an error for a file only read: $(cat out.txt)"
    grep -q 'ran on' out.txt || fail "$name: the run stopped: $(cat out.txt)"
    return
  fi
  grep -qxF "ERROR - $expected" out.txt || fail "$name: not reported as \"$expected\": $(cat out.txt)"
  [ "$(grep -c '^ERROR - ' out.txt)" -eq 1 ] || fail "$name: more than one error: $(cat out.txt)"
  if [ "$closing" = end ]; then
    grep -q 'ran on' out.txt || fail "$name: the run did not reach its end: $(cat out.txt)"
  else
    grep -q 'ran on' out.txt && fail "$name: the run went on after the failed CLOSE"
    grep -qF "$closing" out.txt || fail "$name: the error is not shown at CLOSE: $(cat out.txt)"
  fi
}

random='field #2, 6 as name$, 4 as num$ : open "random", 2, "rec.dat", 10 : lset name$ = "a" : put #2'
check "random" "$random" "close 2" "RANDOM file write error."
check "random, at the end of the run" "$random" end "RANDOM file write error."
check "output binary" 'open "output binary", 2, "rec.dat" : print #2, "abc"' "close 2" "BINARY file write error."
check "output" 'open "output", 2, "rec.dat" : print #2, "abc"' "close 2" "Error on output file."
check "append" 'open "append", 2, "rec.dat" : print #2, "abc"' "close 2" "Error on output file."
check "input binary" 'open "input binary", 2, "rec.dat"' "close 2" ""

[ "$failures" -eq 0 ] || exit 1
echo "ok"
