#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP to the desktop end it as Exit does: started with a
# program that loops for ever (offscreen, no display needed), the process is
# sent the signal while the program runs; it must end by itself with status
# 0, its settings saved (the program named on the command line is in them)
# and its log closed with what the program printed before the signal. Then
# the same with settings that cannot be saved, and with a settings file that
# cannot be read, whose message box waits at start-up.
#   end_signals.sh TOVARELLE
set -u
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen TZ=UTC
settings=$XDG_CONFIG_HOME/tovarelle/settings
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits for started.txt, which the program writes once it runs; false (the
# process killed) when it never comes.
wait_started() {
  for _ in $(seq 1200); do [ -s "$work/started.txt" ] && return 0; sleep 0.05; done
  kill -KILL "$1"
  return 1
}

# Sends the signal and waits up to 60 s for the process to end by itself;
# then reaps it (its status in $status).
signal_and_reap() {
  local pid=$1 signal=$2 label=$3 ended=0
  kill -s "$signal" "$pid"
  for _ in $(seq 1200); do kill -0 "$pid" 2>/dev/null || { ended=1; break; }; sleep 0.05; done
  if [ $ended -eq 0 ]; then
    fail "$label: the desktop did not end within 60 s"
    kill -KILL "$pid"
  fi
  wait "$pid"
  status=$?
}

for signal in TERM INT HUP; do
  rm -rf "$XDG_CONFIG_HOME" "$work"/*.bas "$work"/*.log "$work/started.txt"
  mkdir -p "$(dirname "$settings")"
  printf 'CreateLogFile=n:1\nLogFilePath=s:%s\nLogFileName=s:run.log\n' "$work" >"$settings"
  cat >"$work/loop_$signal.bas" <<BAS
print "running until the signal"
open "output", 1, "$work/started.txt" : print #1, "started" : close 1
while 1
wend
BAS
  env --default-signal=INT,TERM,HUP "$exe" "$work/loop_$signal.bas" >"$work/stdout.txt" 2>&1 &
  pid=$!
  wait_started $pid || { fail "$signal: the program did not start: $(cat "$work/stdout.txt")"; continue; }
  signal_and_reap $pid "$signal" "$signal"
  [ $status -eq 0 ] || fail "$signal: exit status $status"
  grep -q "^SrcPgmName=s:loop_$signal.bas$" "$settings" || fail "$signal: settings not saved: $(cat "$settings")"
  grep -q "running until the signal" "$work/run.log" || fail "$signal: the log lacks the printed line: $(cat "$work/run.log")"
done

# The settings cannot be saved (their folder was removed while the program
# ran): the failure is written to standard error and the process ends all the
# same, with no message box waiting for a click that never comes.
rm -rf "$XDG_CONFIG_HOME" "$work"/*.bas "$work/started.txt"
mkdir -p "$(dirname "$settings")"
printf 'CreateLogFile=n:0\n' >"$settings"
printf 'open "output", 1, "%s" : print #1, "started" : close 1\nwhile 1\nwend\n' "$work/started.txt" >"$work/unsaved.bas"
env --default-signal=INT,TERM,HUP "$exe" "$work/unsaved.bas" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
if wait_started $pid; then
  rm -rf "$(dirname "$settings")"
  signal_and_reap $pid TERM "unsaved settings"
  grep -q "The settings could not be saved" "$work/stderr.txt" ||
    fail "unsaved settings: no word on standard error: $(cat "$work/stderr.txt")"
else
  fail "unsaved settings: the program did not start: $(cat "$work/stdout.txt" "$work/stderr.txt")"
fi

# The settings file cannot be read (a folder stands in its place): its
# message box waits at start-up, before the program named on the command
# line runs. A signal then closes the box, its text goes to standard error,
# and the process ends by itself. The signal is sent once the desktop
# catches it (its handlers are in before the window starts).
rm -rf "$XDG_CONFIG_HOME" "$work/started.txt"
mkdir -p "$settings"
printf 'open "output", 1, "%s" : print #1, "started" : close 1\n' "$work/started.txt" >"$work/unread.bas"
env --default-signal=INT,TERM,HUP "$exe" "$work/unread.bas" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
caught=0
for _ in $(seq 1200); do
  mask=$(awk '/^SigCgt:/{print $2}' "/proc/$pid/status" 2>/dev/null)
  [ -n "$mask" ] && [ $((0x$mask & (1 << 14))) -ne 0 ] && { caught=1; break; }  # SIGTERM is 15
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
done
if [ $caught -eq 1 ]; then
  signal_and_reap $pid TERM "unread settings"
  [ $status -eq 0 ] || fail "unread settings: exit status $status"
  [ "$(grep -c "The settings file was not read" "$work/stderr.txt")" -eq 1 ] ||
    fail "unread settings: not told once on standard error: $(cat "$work/stderr.txt")"
else
  kill -KILL $pid 2>/dev/null
  wait $pid
  fail "unread settings: the desktop never caught SIGTERM: $(cat "$work/stdout.txt" "$work/stderr.txt")"
fi

[ $failures -eq 0 ] && echo "end signals: passed"
exit $((failures > 0))
