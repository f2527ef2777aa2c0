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

# Root reads a file without read permission all the same: the cases of such a
# file run without the capabilities that let it.
no_override=()
if [ "$(id -u)" -eq 0 ]; then
  no_override=(setpriv --bounding-set=-dac_override,-dac_read_search)
  "${no_override[@]}" true 2>/dev/null || no_override=(skip)
fi

# lines, limit in KiB, the statement expected to fail[, write-only: the file
# exists without read permission when the program opens it]
check() {
  local lines=$1 limit=$2 failing=$3 write_only=${4:-}
  local run=()
  rm -f rec.txt
  if [ -n "$write_only" ]; then
    [ "${no_override[0]:-}" = skip ] && { echo "skipped: the write-only case needs capabilities dropped"; return; }
    : > rec.txt
    chmod 200 rec.txt
    run=("${no_override[@]}")
  fi
  cat > full.bas <<PROGRAM
open "output", 1, "rec.txt"
for i = 1 to $lines
print #1, "record"; i; "of the file, with some more text"
next
close 1
print "not reached"
PROGRAM
  (ulimit -f "$limit"; printf 'run full.bas\n\n\n' | timeout 60 "${run[@]}" "$exe" /c >out.txt 2>&1)
  chmod 600 rec.txt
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
check 100000 60 'print #1, "record"' write-only  # a file that cannot be read back (its lines go out one by one)

# APPEND cuts back only what it wrote: the text the file held before stays
# byte for byte, even where it does not end in a line end.
#   name, the file's text before (printf format), limit in KiB, records appended
append_case() {
  local name=$1 before=$2 limit=$3 records=$4
  rm -f one.txt before.txt
  printf "$before" > one.txt
  cp one.txt before.txt
  cat > append.bas <<PROGRAM
open "append", 1, "one.txt"
for i = 1 to $records
print #1, "new"; i
next
close 1
print "not reached"
PROGRAM
  (ulimit -f "$limit"; printf 'run append.bas\n\n\n' | timeout 60 "$exe" /c >out.txt 2>&1)
  grep -q '^ERROR - Error on output file\.$' out.txt || fail "append $name: no error: $(cat out.txt)"
  local had size
  had=$(stat -c %s before.txt)
  size=$(stat -c %s one.txt)
  cmp -s -n "$had" before.txt one.txt && [ "$size" -ge "$had" ] || fail "append $name: the text before was changed ($size bytes of $had)"
  # What was appended is whole lines, in order.
  tail -c +$((had + 1)) one.txt > added.txt
  [ ! -s added.txt ] || [ "$(tail -c 1 added.txt | od -An -c | tr -d ' ')" = '\n' ] || fail "append $name: the file ends inside a line"
  awk '{ if ($1 != "new" || $2 != NR || NF != 2) { bad = 1 } } END { exit bad }' added.txt || fail "append $name: a line added is not whole"
}
# Each file stops 3 bytes short of the limit: the first line appended is cut
# off inside, at the first PRINT # or at CLOSE.
append_case "no line end, nothing fits" "$(printf 'K%.0s' $(seq 1024))" 1 1
append_case "one line end near the start" "header line\\n$(printf 'K%.0s' $(seq 4081))" 4 1
append_case "an unfinished last line" "$(printf 'line %04d\\n' $(seq 404))$(printf 'U%.0s' $(seq 53))" 4 1000

# Every opening mode against every way a failed write can find its file:
# the disk simply full; every descriptor used up before the failure; the
# read permission taken away while the file is open; a file without read
# permission from the start. The file keeps all it held up to the failed
# write (within one record of the limit), whole records in order; a text
# file ends at a line end. The program waits at INPUT for the permission to
# be taken away.
#   mode, way
ways_case() {
  local mode=$1 way=$2 limit=8 opening write record=40 before=""
  case $mode in
    output) opening='open "output", 1, "f.dat"' ;;
    output-function) opening='r = open("output", 1, "f.dat") : if r <> 0 then print "open failed"' ;;
    append) opening='open "append", 1, "f.dat"'; before='kept line\n' ;;
    random) opening='open "random", 1, "f.dat", 40 : field #1, 40 as k$' ;;
    binary) opening='open "output binary", 1, "f.dat"' ;;
  esac
  case $mode in
    random) write='lset k$ = "rec " + str$(i) + " abcdefghijklmnopqrstuvwxyz" : put #1, i' ;;
    binary) write='b$ = left$("rec " + str$(i) + " abcdefghijklmnopqrstuvwxyz" + space$(40), 39) + chr$(10) : print #1, b$' ;;
    *) write='print #1, "rec "; str$(i); " abcdefghijklmnopqrstuvwxyz"'; record=36 ;;
  esac
  local hook='' run=()
  case $way in
    descriptors) hook='n = 2 : r = 0 : while r = 0 and n < 60 : r = open("input", n, "ways.bas") : if r = 0 then n = n + 1 : wend : print "descriptors used up:"; r' ;;
    unreadable) hook='print "ready" : input x$' ;;
  esac
  if [ "$way" = unreadable ] || [ "$way" = write-only ]; then
    [ "${no_override[0]:-}" = skip ] && { echo "skipped: $mode $way needs capabilities dropped"; return; }
    run=("${no_override[@]}")
  fi
  rm -f f.dat in.fifo out.txt
  printf "$before" > f.dat
  [ "$way" = write-only ] && chmod 200 f.dat
  cat > ways.bas <<PROGRAM
$opening
for i = 1 to 150 : $write : next
$hook
for i = 151 to 3000 : $write : next
close 1
print "not reached"
PROGRAM
  if [ "$way" != unreadable ]; then
    (ulimit -f "$limit"; [ "$way" = descriptors ] && ulimit -n 7
     printf 'run ways.bas\n\n\n' | timeout 60 "${run[@]}" "$exe" /c >out.txt 2>&1)
  else
    mkfifo in.fifo
    (ulimit -f "$limit"; timeout 60 "${run[@]}" "$exe" /c <in.fifo >out.txt 2>&1) &
    local child=$! waited=0
    # The writing end stays open until the answer is given; a run that ended
    # early only makes the writes fail.
    exec 3>in.fifo
    ( trap '' PIPE; printf 'run ways.bas\n' >&3 ) 2>/dev/null
    until grep -q '^ready' out.txt || ! kill -0 "$child" 2>/dev/null; do
      sleep 0.05
      waited=$((waited + 1))
      [ "$waited" -lt 1200 ] || break
    done
    chmod 200 f.dat
    ( trap '' PIPE; printf 'go\n\n\n' >&3 ) 2>/dev/null
    exec 3>&-
    wait "$child"
  fi
  chmod 600 f.dat
  local name="$mode, $way" size kept had
  size=$(stat -c %s f.dat)
  had=$(printf "$before" | wc -c)
  grep -q '^ERROR - ' out.txt || fail "$name: no error: $(cat out.txt)"
  grep -q 'not reached\|open failed' out.txt && fail "$name: the run went on after the failed write or did not open: $(cat out.txt)"
  [ "$way" != descriptors ] || grep -q 'descriptors used up: *-5 *$' out.txt || fail "$name: the descriptors were not used up: $(cat out.txt)"
  [ "$size" -le $((limit * 1024)) ] || fail "$name: the file is larger than the limit"
  [ "$size" -gt $((limit * 1024 - record)) ] || fail "$name: lines written before the failed one were lost ($size bytes)"
  printf "$before" | cmp -s -n "$had" - f.dat || fail "$name: the text before was changed"
  kept=$(tail -c +$((had + 1)) f.dat | tr '\0' '@')
  case $mode in
    random) kept=$(printf '%s' "$kept" | fold -w 40 | head -n $((size / 40)) | sed 's/ *$//') ;;
    binary) kept=$(printf '%s\n' "$kept" | head -n $((size / 40))) ;;
    *) [ "$(tail -c 1 f.dat | od -An -c | tr -d ' ')" = '\n' ] || fail "$name: the file ends inside a line" ;;
  esac
  printf '%s\n' "$kept" | awk '{ if ($1 != "rec" || $2 != NR || $3 != "abcdefghijklmnopqrstuvwxyz" || NF != 3) { bad = 1 } } END { exit bad }' ||
    fail "$name: a record kept is not whole or not in order"
}
for mode in output output-function append random binary; do
  for way in full descriptors unreadable write-only; do
    # APPEND and RANDOM need read permission to open at all.
    [ "$way" = write-only ] && { [ "$mode" = append ] || [ "$mode" = random ]; } && continue
    ways_case "$mode" "$way"
  done
done

# An ending signal while the text of a file is still buffered on a full disk:
# the end names the file it could not write instead of saying that the open
# files were written, and one that could be written is not named.
rm -f rec.txt fine.txt sig.fifo sig.out sig.err
cat > sig.bas <<'PROGRAM'
open "output", 2, "fine.txt"
print #2, "short"
open "output", 1, "rec.txt"
for i = 1 to 30
print #1, "record"; i; "of the file, with some more text"
next
print "ready"
input x$
print "not reached"
PROGRAM
mkfifo sig.fifo
# The shell execs env and env the interpreter: the job's id is the interpreter's.
(ulimit -f 1; exec env --default-signal=TERM "$exe" /c <sig.fifo >sig.out 2>sig.err) &
child=$!
exec 3>sig.fifo
( trap '' PIPE; printf 'run sig.bas\n' >&3 ) 2>/dev/null
waited=0
until grep -q '^ready' sig.out || ! kill -0 "$child" 2>/dev/null; do
  sleep 0.05
  waited=$((waited + 1))
  [ "$waited" -lt 1200 ] || break
done
kill -TERM "$child"
waited=0
while kill -0 "$child" 2>/dev/null && [ "$waited" -lt 1200 ]; do
  sleep 0.05
  waited=$((waited + 1))
done
kill -0 "$child" 2>/dev/null && { fail "signal on a full disk: the interpreter did not end"; kill -KILL "$child"; }
exec 3>&-
wait "$child"
grep -q "^Terminated: open files were closed; this file could not be written in full: #1 $(pwd -P)/rec.txt\.$" sig.err ||
  fail "signal on a full disk: the end does not name the file it could not write: $(cat sig.err)"
grep -q 'written and closed' sig.err && fail "signal on a full disk: the end says the files were written: $(cat sig.err)"
[ "$(cat fine.txt)" = short ] || fail "signal on a full disk: the file that fitted was not written"

[ "$failures" -eq 0 ] || exit 1
echo "ok"
