#!/usr/bin/env bash
# Keyboard focus after a button of the main window turns itself off, under a
# real X server and window manager (openbox), driven by xdotool:
#  - Continue at a STOP pause, then a Space and a typed line: the run goes on
#    (the focus must not have passed to Kill Program);
#  - Run/Step during a long computation, then a Space: no Help window (the
#    focus must not have passed to Help);
#  - Continue after Run/Step but before the pause has begun (the program is
#    in a DELAY): the step request is dropped and the run goes on to its end.
# Every step waits for what it needs (a file the program writes, a line in
# the log). Exits 77 (skipped) when xvfb-run, xdotool or openbox is missing.
#   window_focus_e2e.sh TOVARELLE
set -u
tovarelle=$1
. "$(dirname "$0")/e2e_setup.sh"
e2e_require xvfb-run xdotool openbox
e2e_work_folder 2
cat >"$work/stop.bas" <<'BAS'
print "before the stop"
stop
open "output", 1, "continued.txt" : print #1, "continued" : close 1
for i = 1 to 600 : delay 100 : next
BAS
cat >"$work/compute.bas" <<'BAS'
open "output", 1, "computing.txt" : print #1, "computing" : close 1
float 150000 : p = longpi
print "computed"
for i = 1 to 600 : delay 100 : next
BAS
cat >"$work/delay.bas" <<'BAS'
open "output", 1, "delaying.txt" : print #1, "delaying" : close 1
delay 5000
print "after the delay"
open "output", 1, "ran_on.txt" : print #1, "ran on" : close 1
BAS

cat >"$work/inner.sh" <<'INNER'
set -u
cd "$TOV_E2E_WORK"
openbox --sm-disable --startup "touch $TOV_E2E_WORK/wm_ready" >/dev/null 2>&1 &
for _ in $(seq 600); do [ -e wm_ready ] && break; sleep 0.1; done
# Each wait ends as soon as what it waits for is there, or after a minute
# (wait_file: or after the tenths of a second given).
wait_file() { for _ in $(seq "${2:-600}"); do [ -f "$1" ] && return 0; sleep 0.1; done; return 1; }
# Until the log holds the text at least n times.
wait_log_count() { for _ in $(seq 600); do [ "$(grep -c -- "$1" run.log 2>/dev/null)" -ge "$2" ] && return 0; sleep 0.1; done; return 1; }
step() { echo "$*" >>steps.txt; }
"$1" >"$TOV_E2E_WORK/stdout.txt" 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tovarelle BASIC$' | head -1)
[ -n "$window" ] || { step "no window appeared"; kill $pid; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
# A control of the large layout, clicked at its middle.
click() {
  xdotool mousemove --sync --window "$window" $(( ($1 + $3 / 2) * WIDTH / 676 )) $(( ($2 + $4 / 2) * HEIGHT / 436 ))
  xdotool click 1
}
run_button() { click 505 67 72 20; }       # Run, or Continue at a pause
run_step_button() { click 505 18 72 20; }  # Run/Step, or Step
kill_button() { click 590 67 72 20; }
run_source() {
  click 207 68 197 17
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
  run_button
}
stepping="Stepping...(click STEP or CONTINUE)"
killed="ERROR - User interrupted program"

# Continue at STOP, then Space and a typed line while the run goes on. STOP
# pauses without a word: a line typed at the pause shows that it has come
# (typed before it, the keys are lost in the disabled box: type again).
run_source stop.bas
for attempt in $(seq 20); do
  click 7 404 648 17  # the command box
  xdotool type --delay 20 'open "output", 1, "paused.txt" : print #1, "paused" : close 1'
  xdotool key Return
  wait_file paused.txt 30 && break
done
[ -f paused.txt ] || step "stop.bas: no pause at STOP"
run_button
wait_file continued.txt || step "stop.bas: Continue did not go on"
xdotool key space
xdotool type --delay 20 'print 1 2'
# Step asks for a pause; it comes after the keys (the server keeps their
# order), so by then they have done what they were going to do.
run_step_button
wait_log_count "$stepping" 1 || step "stop.bas: Step after the keys gave no pause"
grep -c -- "$killed" run.log >killed_after_continue.txt
kill_button
wait_log_count "$killed" 1

# Continue after Run/Step, before the pause has begun: the run goes on.
run_source delay.bas
wait_file delaying.txt || step "delay.bas: did not start"
run_step_button
run_button
wait_file ran_on.txt || step "delay.bas: did not run on after Continue"
grep -c -- "$stepping" run.log >stepping_after_delay.txt

# Run/Step during a long computation, then Space.
run_source compute.bas
wait_file computing.txt || step "compute.bas: did not start"
run_step_button
xdotool key space
wait_log_count "$stepping" 2 || step "compute.bas: no pause after the computation"
xdotool search --onlyvisible --name '^Tovarelle Help$' >help_windows.txt 2>/dev/null
grep -c -- "$killed" run.log >killed_after_run_step.txt
kill_button
wait_log_count "$killed" 2
kill $pid 2>/dev/null
wait $pid 2>/dev/null
exit 0
INNER

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inner.sh" "$tovarelle" || { cat "$work/stdout.txt"; exit 1; }
status=0
fail() { echo "FAIL: $*"; status=1; }
if [ -s "$work/steps.txt" ]; then
  while read -r line; do fail "$line"; done <"$work/steps.txt"
fi
[ "$(cat "$work/killed_after_continue.txt" 2>/dev/null)" = "0" ] ||
  fail "a Space after Continue ended the run (the focus was on Kill Program)"
[ "$(cat "$work/stepping_after_delay.txt" 2>/dev/null)" = "1" ] ||
  fail "Continue before the pause had begun did not drop the step request ($(cat "$work/stepping_after_delay.txt" 2>/dev/null) pauses)"
[ -f "$work/help_windows.txt" ] && [ ! -s "$work/help_windows.txt" ] ||
  fail "a Space after Run/Step during a computation opened Help"
[ "$(cat "$work/killed_after_run_step.txt" 2>/dev/null)" = "1" ] ||
  fail "a Space after Run/Step during a computation ended the run"
[ $status -ne 0 ] && { echo "log:"; cat "$work/run.log"; }
[ $status -eq 0 ] && echo "window focus end to end: passed"
exit $status
