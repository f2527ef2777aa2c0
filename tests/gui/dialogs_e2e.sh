#!/usr/bin/env bash
# Dialogs under a real X server and window manager (openbox): the JPEG
# options, the virtual printer selection and a program's message box are
# centred on the screen with their frames (title bar included); Customize
# stays above the main window when the main window is clicked, and the main
# window runs a typed line meanwhile. Every step waits for what it needs
# (a window, a frame, the log), never for a fixed time. Exits 77 (skipped)
# when xvfb-run, xdotool, openbox, xprop or xwininfo is missing.
#   dialogs_e2e.sh TOVARELLE
set -u
tovarelle=$1
. "$(dirname "$0")/e2e_setup.sh"
e2e_require xvfb-run xdotool openbox xprop xwininfo
e2e_work_folder 1
printf 'GRAPH\nPLOT x=0, y=0\nPLOT x=1, y=1\nPRINT "drawn"\n' >"$work/g.bas"

cat >"$work/inner.sh" <<'INNER'
set -u
cd "$TOV_E2E_WORK"
status=0
fail() { echo "FAIL: $*"; status=1; }
# until CONDITION...: true once the command succeeds, tried for up to 60 s.
until_true() {
  for _ in $(seq 600); do "$@" && return 0; sleep 0.1; done
  return 1
}
logged() { grep -q -- "$1" run.log 2>/dev/null; }
framed() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

openbox --startup "touch $TOV_E2E_WORK/wm_ready" >/dev/null 2>&1 &
wm=$!
until_true test -e wm_ready || fail "openbox did not start"
read -r screen_w screen_h < <(xwininfo -root | awk '/^ *Width/ {w=$2} /^ *Height/ {h=$2} END {print w, h}')

"$1" "$TOV_E2E_WORK/g.bas" >stdout.txt 2>&1 &
pid=$!
main=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tovarelle BASIC$' | head -1)
graph=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tovarelle Graph$' | head -1)
[ -n "$main" ] && [ -n "$graph" ] || { fail "the windows did not appear: $(cat stdout.txt)"; kill $pid; exit 1; }
until_true logged drawn || fail "the graph program did not run"
until_true framed "$main" || fail "the main window was not framed"

# The newest visible window of that name other than the ones given.
other_window() {
  local name=$1 w
  shift
  for w in $(xdotool search --onlyvisible --name "$name" 2>/dev/null); do
    case " $* " in *" $w "*) continue ;; esac
    echo "$w"
    return 0
  done
  return 1
}
# Fails unless window's frame is centred on the screen (to 2 pixels).
check_centred() {
  local what=$1 win=$2 cx cy w h l r t b
  until_true framed "$win" || { fail "$what: not framed"; return; }
  eval "$(xwininfo -id "$win" | awk -F: '/Absolute upper-left X/ {print "cx=" $2+0} /Absolute upper-left Y/ {print "cy=" $2+0} /^ *Width/ {print "w=" $2+0} /^ *Height/ {print "h=" $2+0}')"
  read -r l r t b <<<"$(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  local dx=$(( 2 * (cx - l) + w + l + r - screen_w )) dy=$(( 2 * (cy - t) + h + t + b - screen_h ))
  echo "$what: frame $((w + l + r)) x $((h + t + b)) at $((cx - l)),$((cy - t))"
  [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ] ||
    fail "$what: the frame's centre is off the screen's centre by $((dx / 2)), $((dy / 2)) pixels"
}
# open_from_graph KEY TITLE: the graph window's File menu item KEY, until the
# dialog TITLE is up; prints its window.
open_from_graph() {
  local dialog
  for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync "$graph" 2>/dev/null
    xdotool key alt+f
    xdotool key "$1"
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "$2" | head -1)
    [ -n "$dialog" ] && { echo "$dialog"; return 0; }
    xdotool key Escape
  done
  return 1
}
for item in "j:^Output Graph as a JPEG File$" "m:^Virtual Printer Selection$"; do
  pattern=${item#*:}
  title=${pattern//[\^\$]/}
  dialog=$(open_from_graph "${item%%:*}" "$pattern")
  if [ -z "$dialog" ]; then
    fail "$title did not open"
    continue
  fi
  check_centred "$title" "$dialog"
  xdotool windowactivate --sync "$dialog" 2>/dev/null
  xdotool key Escape
  until_true gone "$dialog" || fail "$title did not close"
done

# A control of the small layout, clicked at its middle: template units
# scaled to the window's client size.
eval "$(xdotool getwindowgeometry --shell "$main")"
click() {
  xdotool mousemove --sync --window "$main" $(( ($1 + $3 / 2) * WIDTH / 484 )) $(( ($2 + $4 / 2) * HEIGHT / 311 ))
  xdotool click 1
}
# type_line TEXT MARK: typed into the command box until MARK is in the log
# (keys typed while the box is still disabled are lost).
type_line() {
  for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync "$main" 2>/dev/null
    click 20 279 438 12
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 "$1"
    xdotool key Return
    for _ in $(seq 100); do logged "$2" && return 0; sleep 0.1; done
  done
  return 1
}

# A program's message box.
for _ in 1 2 3 4 5; do
  xdotool windowactivate --sync "$main" 2>/dev/null
  click 20 279 438 12
  xdotool type --delay 20 'a = messagebox("Centred?", "OK") : print "answered"; a'
  xdotool key Return
  box=""
  for _ in $(seq 100); do box=$(other_window '^Tovarelle BASIC$' "$main") && break; sleep 0.1; done
  [ -n "$box" ] && break
done
if [ -n "$box" ]; then
  check_centred "message box" "$box"
  xdotool windowactivate --sync "$box" 2>/dev/null
  xdotool key Return
  until_true logged "answered *1" || fail "the message box's answer did not arrive"
else
  fail "the program's message box did not open"
fi

# Customize, then the main window activated and used: it runs a typed line,
# and Customize stays above it.
customize=""
for _ in 1 2 3 4 5; do
  xdotool windowactivate --sync "$main" 2>/dev/null
  click 13 43 55 14
  customize=$(timeout 10 xdotool search --sync --onlyvisible --name '^Customize Tovarelle$' | head -1)
  [ -n "$customize" ] && break
done
if [ -n "$customize" ]; then
  until_true framed "$customize"
  # The main window activated, clicked and typed into: it runs the line,
  # and Customize is still shown above it.
  type_line 'print "usable"; 6 * 7' "usable *42" || fail "the main window did not run a typed line while Customize was open"
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  below_main=1
  for w in $stacking; do
    [ "$((w))" = "$main" ] && below_main=0
    [ "$((w))" = "$customize" ] && [ $below_main = 1 ] && fail "Customize went below the main window ($stacking)"
  done
  gone "$customize" && fail "Customize was hidden by a click on the main window"
  xdotool windowactivate --sync "$customize" 2>/dev/null
  xdotool key Escape
  until_true gone "$customize" || fail "Customize did not close"
else
  fail "Customize did not open"
fi

click 424 71 50 14  # Exit
until_true eval '! kill -0 $pid 2>/dev/null' || fail "Exit did not end the program"
kill $pid 2>/dev/null
kill $wm 2>/dev/null
exit $status
INNER

if ! xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inner.sh" "$tovarelle"; then
  echo "--- program output"; cat "$work/stdout.txt" 2>/dev/null
  echo "--- log"; cat "$work/run.log" 2>/dev/null
  exit 1
fi
echo "dialogs end to end: passed"
