#!/usr/bin/env bash
# A field's check, Kill during an INKEY$ wait and Edit Source on a new
# program, under a real X server and window manager (openbox), driven by
# xdotool:
#  - the source field emptied while a program computes, then INKEY$ turns the
#    field off: no message box opens by itself, Kill ends the key wait with
#    one "User interrupted program", and the check comes at the user's next
#    step into a field;
#  - Kill while INKEY$ waits inside a GOSUB-form function's body with a graph
#    window open, after Run/Step and Continue: one report of it;
#  - Edit Source on a program file that does not exist yet, with an opener
#    (a fake xdg-open on PATH) that fails: the file is made empty, and the
#    failure is error 215 in the output box with the opener's name and the
#    path; View Log hands the log to the opener.
# Every step waits for what it needs (a file the program writes, a line in
# the log, a window). Exits 77 (skipped) when xvfb-run, xdotool or openbox is
# missing.
#   window_checks_e2e.sh TOVARELLE
set -u
tovarelle=$1
. "$(dirname "$0")/e2e_setup.sh"
e2e_require xvfb-run xdotool openbox
e2e_work_folder 2
unset VISUAL EDITOR
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<OPENER
#!/bin/sh
echo "\$@" >>"$work/opener_calls.txt"
exit 2
OPENER
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
# Runs on until the test has emptied the field and writes go.txt (an append
# that finds it empty makes it), then waits for a key.
cat >"$work/compute_key.bas" <<'BAS'
open "output", 1, "computing.txt" : print #1, "computing" : close 1
s = 0
while s = 0
  open "append", 1, "go.txt" : s = filesize(1) : close 1
wend
print "inkey now"
k$ = inkey$
print "after the key"
BAS
cat >"$work/body_key.bas" <<'BAS'
def f(x) = gosub 100
graph width=3, height=2
plot x=0, y=0 : plot x=1, y=1
y = f(1)
print "after the call"
end
100 open "output", 1, "in_body.txt" : print #1, "in the body" : close 1
k$ = inkey$
print "after the key"
return 1
BAS

cat >"$work/inner.sh" <<'INNER'
set -u
cd "$TOV_E2E_WORK"
openbox --sm-disable --startup "touch $TOV_E2E_WORK/wm_ready" >/dev/null 2>&1 &
for _ in $(seq 600); do [ -e wm_ready ] && break; sleep 0.1; done
# Each wait ends as soon as what it waits for is there, or after a minute.
wait_file() { for _ in $(seq 600); do [ -f "$1" ] && return 0; sleep 0.1; done; return 1; }
wait_log_count() { for _ in $(seq 600); do [ "$(grep -c -- "$1" run.log 2>/dev/null)" -ge "$2" ] && return 0; sleep 0.1; done; return 1; }
step() { echo "$*" >>steps.txt; }
# The message boxes now on the screen (titled "Tovarelle").
boxes() { xdotool search --onlyvisible --name '^Tovarelle$' 2>/dev/null | wc -l; }
"$1" >"$TOV_E2E_WORK/stdout.txt" 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tovarelle BASIC$' | head -1)
[ -n "$window" ] || { step "no window appeared"; kill $pid; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
# A control of the large layout, clicked at its middle, the window raised
# first (the graph window may stand over it).
click() {
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool mousemove --sync --window "$window" $(( ($1 + $3 / 2) * WIDTH / 676 )) $(( ($2 + $4 / 2) * HEIGHT / 436 ))
  xdotool click 1
}
run_button() { click 505 67 72 20; }
run_step_button() { click 505 18 72 20; }
kill_button() { click 590 67 72 20; }
edit_source_button() { click 103 66 72 20; }
view_log_button() { click 505 115 72 20; }
source_field() { click 207 68 197 17; }
output_box() { click 7 150 659 231; }
set_source() {
  source_field
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
}
killed="ERROR - User interrupted program"

# 1. The source field emptied while the program runs; INKEY$ then turns it
# off. A box opening then would be modal: Kill would not be taken.
set_source compute_key.bas
run_button
wait_file computing.txt || step "compute_key.bas: did not start"
source_field
xdotool key ctrl+a BackSpace
echo go >go.txt
wait_log_count "inkey now" 1 || step "compute_key.bas: INKEY\$ not reached"
kill_button
wait_log_count "$killed" 1 || step "compute_key.bas: Kill during INKEY\$ was not reported"
boxes >boxes_after_kill.txt
grep -c -- "$killed" run.log >kills_1.txt
# The check comes at the user's own next step into an edit.
output_box
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tovarelle$' | head -1)
if [ -n "$box" ]; then
  xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key Return
  for _ in $(seq 600); do [ "$(boxes)" -eq 0 ] && break; sleep 0.1; done
else
  step "no check after the user's step into the output box"
fi

# 2. Kill while INKEY$ waits inside a GOSUB-form body, a graph window open,
# in a run started by Run/Step (its pause before the first statement) and
# let go on by Continue.
set_source body_key.bas
run_step_button
wait_log_count "Stepping" 1 || step "body_key.bas: no pause"
run_button
wait_file in_body.txt || step "body_key.bas: the body did not run"
# The key wait follows the file at once: Kill once the graph window is up
# and the wait has begun (the log has the run's output up to it).
timeout 60 xdotool search --sync --onlyvisible --name '^Tovarelle Graph$' >/dev/null || step "body_key.bas: no graph window"
kill_button
wait_log_count "$killed" 2 || step "body_key.bas: Kill during INKEY\$ in the body was not reported"
grep -c -- "$killed" run.log >kills_2.txt

# 3. Edit Source on a program that does not exist yet; the opener fails.
set_source new_program.txt
edit_source_button
wait_log_count "ERROR - Unable to Launch xdg-open (exit status 2)" 1 ||
  step "Edit Source: the opener's failure was not reported"
view_log_button
for _ in $(seq 600); do grep -q "run.log" opener_calls.txt 2>/dev/null && break; sleep 0.1; done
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
[ "$(cat "$work/boxes_after_kill.txt" 2>/dev/null)" = "0" ] || fail "a message box opened while INKEY\$ waited"
[ "$(cat "$work/kills_1.txt" 2>/dev/null)" = "1" ] || fail "Kill during INKEY\$: $(cat "$work/kills_1.txt" 2>/dev/null) reports"
[ "$(cat "$work/kills_2.txt" 2>/dev/null)" = "2" ] ||
  fail "Kill during INKEY\$ in a body: $(cat "$work/kills_2.txt" 2>/dev/null) reports in all"
grep -q "after the key" "$work/run.log" && fail "a run went on after Kill"
[ -f "$work/new_program.txt" ] && [ ! -s "$work/new_program.txt" ] || fail "Edit Source did not make the new program empty"
[ "$(grep -A1 -- "ERROR - Unable to Launch xdg-open (exit status 2)" "$work/run.log" | tail -1)" = "$work/new_program.txt" ] ||
  fail "the opener's failure does not name the file"
printf '%s\n' "$work/new_program.txt" "$work/run.log" >"$work/expected_calls.txt"
cmp -s "$work/expected_calls.txt" "$work/opener_calls.txt" ||
  fail "the opener was given: $(cat "$work/opener_calls.txt" 2>/dev/null)"
[ $status -ne 0 ] && { echo "log:"; cat "$work/run.log"; }
[ $status -eq 0 ] && echo "window checks end to end: passed"
exit $status
