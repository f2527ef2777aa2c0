#!/usr/bin/env bash
# The graph window end to end under a real X server: each example program
# under examples/ is started as "tovarelle PROGRAM" and draws its graph in
# the window; the click-driven one is clicked (plain and with Shift) and
# sent a key with xdotool. What the programs printed is read back from the
# log file; screenshots are kept.
# Then under a real window manager (openbox), on two screen sizes: the
# window's frame (title bar and close box) is placed at (5, 5) and its
# drawing area keeps the graph's width-to-height ratio to a pixel, at the
# first size of every start and after the user resizes the window. The
# drawing area is measured on screenshots (the graphs are drawn without
# border, axes and grid, so the whole area is white).
# Exits 77 (skipped) when xvfb-run, xdotool, openbox or ImageMagick is missing.
#   graph_window_e2e.sh TOVARELLE EXAMPLES_DIR ARTEFACT_DIR
set -u
tovarelle=$1
examples=$2
artefacts=$3
for tool in xvfb-run xdotool openbox xprop xwininfo import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
mkdir -p "$artefacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/tovarelle"
# Logging on, into the work folder.
cat >"$work/config/tovarelle/settings" <<SETTINGS
CreateLogFile=n:1
LogFilePath=s:$work
LogFileName=s:run.log
SETTINGS
export XDG_CONFIG_HOME="$work/config" HOME="$work" TOV_E2E_WORK="$work" TOV_E2E_ARTEFACTS="$artefacts"
export TOV_E2E_EXAMPLES="$examples"

# What both sessions share: the log, failures, starting and stopping a program.
cat >"$work/common.sh" <<'COMMON'
set -u
cd "$TOV_E2E_WORK"
log="$TOV_E2E_WORK/run.log"
status=0
fail() { echo "FAIL: $*"; status=1; }
# Waits for text in the log (for a minute at the most).
wait_log() {
  for _ in $(seq 600); do grep -q -- "$1" "$log" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
# start TOVARELLE PROGRAM: runs it and finds its graph window.
start() {
  rm -f "$log"
  "$1" "$2" >>"$TOV_E2E_WORK/stdout.txt" 2>&1 &
  pid=$!
  graph=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tovarelle Graph$' | head -1)
  if [ -z "$graph" ]; then
    fail "${2##*/}: no graph window appeared; windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' ',')"
    cat "$log" 2>/dev/null
  fi
}
stop() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
COMMON

cat >"$work/inner.sh" <<'INNER'
. "$TOV_E2E_WORK/common.sh"
# A screenshot of the graph window once it shows a drawing (more than one
# colour), taken again until it does, for a minute at the most.
shot() {
  [ -n "$graph" ] || return
  for _ in $(seq 300); do
    import -window "$graph" "$TOV_E2E_ARTEFACTS/$1.png" 2>/dev/null &&
      [ "$(convert "$TOV_E2E_ARTEFACTS/$1.png" -format '%k' info: 2>/dev/null)" -gt 1 ] 2>/dev/null && return
    sleep 0.2
  done
}

for example in graph_sine:"sine and cosine plotted" graph_log_date:"growth plotted on date and log axes"; do
  name=${example%%:*}
  start "$1" "$TOV_E2E_EXAMPLES/$name.bas"
  wait_log "${example#*:}" || fail "$name: the log has no \"${example#*:}\""
  grep -q "ERROR" "$log" && fail "$name: $(grep -A1 ERROR "$log")"
  shot "$name"
  stop
done

start "$1" "$TOV_E2E_EXAMPLES/graph_clicks.bas"
wait_log "click into the graph" || fail "graph_clicks: the program did not start"
if [ -n "$graph" ]; then
  eval "$(xdotool getwindowgeometry --shell "$graph")"
  # Clicked again until the program, which may still be starting its wait,
  # reports one.
  for attempt in 1 2 3 4 5; do
    xdotool mousemove --sync --window "$graph" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
    for _ in $(seq 120); do grep -q "keystate *0" "$log" 2>/dev/null && break 2; sleep 0.1; done
  done
  wait_log "keystate *0" || fail "graph_clicks: a plain click was not reported"
  xdotool mousemove --sync --window "$graph" $((WIDTH / 3)) $((HEIGHT / 3))
  xdotool keydown shift click 1 keyup shift
  wait_log "keystate *1" || fail "graph_clicks: a Shift click was not reported with keystate 1"
  shot graph_clicks
  xdotool windowfocus --sync "$graph" 2>/dev/null
  xdotool mousemove --sync --window "$graph" $((WIDTH / 2)) $((HEIGHT / 4))
  xdotool type --delay 50 'q'
  wait_log "bye" || fail "graph_clicks: the key q did not end the program"
  grep -q "key *113" "$log" || fail "graph_clicks: the key was not reported as 113"
  grep -q "ERROR" "$log" && fail "graph_clicks: $(grep -A1 ERROR "$log")"
fi
cp "$log" "$TOV_E2E_ARTEFACTS/graph_clicks.log" 2>/dev/null
stop
exit $status
INNER

cat >"$work/wm_inner.sh" <<'WM_INNER'
. "$TOV_E2E_WORK/common.sh"
# Windows mapped while the window manager still starts can be left unmapped:
# the programs start once it runs its start-up command.
rm -f "$TOV_E2E_WORK/wm_ready"
openbox --startup "touch $TOV_E2E_WORK/wm_ready" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 600); do [ -e "$TOV_E2E_WORK/wm_ready" ] && break; sleep 0.1; done
[ -e "$TOV_E2E_WORK/wm_ready" ] || fail "openbox did not start"

# The drawing area's size (WxH) on a screenshot of the window's client.
canvas_size() {
  import -window "$graph" "$TOV_E2E_WORK/shot.png" 2>/dev/null || return 1
  convert "$TOV_E2E_WORK/shot.png" -fill black +opaque white -bordercolor black -border 1 -format '%@' info: |
    sed 's/+.*//'
}
# Fails unless the drawing area w x h keeps the graph's ratio gw : gh to a
# pixel: h is w x gh / gw, cut to a whole pixel.
check_ratio() {
  local what=$1 size=$2 gw=$3 gh=$4
  local w=${size%x*} h=${size#*x}
  local want
  want=$(echo "$w * $gh / $gw" | bc)
  if [ -z "$w" ] || [ -z "$h" ] || [ "$h" -lt $((want - 1)) ] || [ "$h" -gt $((want + 1)) ]; then
    fail "$what: drawing area $size does not keep $gw : $gh (height $want wanted)"
  fi
}
# Fails unless the window's frame has its outer top-left corner at (5, 5).
check_frame_corner() {
  local what=$1
  eval "$(xwininfo -id "$graph" | awk -F: '/Absolute upper-left X/ {print "cx=" $2+0} /Absolute upper-left Y/ {print "cy=" $2+0}')"
  local extents
  extents=$(xprop -id "$graph" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r left _ top _ <<<"$extents"
  [ -n "${top:-}" ] || { fail "$what: the window manager gave no frame extents"; return; }
  [ "$top" -gt 0 ] || fail "$what: no title bar around the window"
  if [ $((cx - left)) -ne 5 ] || [ $((cy - top)) -ne 5 ]; then
    fail "$what: the frame is at ($((cx - left)), $((cy - top))), not (5, 5)"
  fi
}
# measure WHAT GW GH [frame] [OLD]: measures the drawing area into $size and
# checks its ratio (and the frame's corner; and that it is no longer OLD).
measure() {
  size=$(canvas_size)
  check_ratio "$1" "$size" "$2" "$3"
  [ "${4:-}" = frame ] && check_frame_corner "$1"
  [ -n "${5:-}" ] && [ "$size" = "$5" ] && fail "$1: the drawing area stayed $size"
}
# settle ARGS: the window manager and the window answer a new size in a few
# steps: measured again until the checks pass, for a minute at the most;
# the last measurement's failures are reported.
settle() {
  for _ in $(seq 300); do
    (status=0; measure "$@" >/dev/null; exit $status) && break
    sleep 0.2
  done
  measure "$@"
  echo "$1: drawing area $size"
}
tovarelle=$1

# Every start: a tall and a wide graph, several times (the first size used to
# come out wrong now and then).
for round in 1 2 3; do
  for graph_size in "7.5 10" "6 4"; do
    read -r gw gh <<<"$graph_size"
    printf 'GRAPH width=%s, height=%s, noborder, noaxes, nogrid\nPRINT "drawn"\n' "$gw" "$gh" >"$TOV_E2E_WORK/g.bas"
    start "$tovarelle" "$TOV_E2E_WORK/g.bas"
    if [ -z "$graph" ]; then
      stop
      continue
    fi
    wait_log drawn || fail "${gw}x${gh}: the program did not run"
    what="${gw}x${gh} start $round"
    settle "$what" "$gw" "$gh" frame
    if [ "$round" = 1 ]; then
      import -window root "$TOV_E2E_ARTEFACTS/graph_window_wm_${gw}x${gh}.png" 2>/dev/null
      # The user makes the window narrower, then lower: the other side follows.
      eval "$(xdotool getwindowgeometry --shell "$graph")"
      xdotool windowsize "$graph" $((WIDTH - 150)) "$HEIGHT"
      settle "$what, narrower" "$gw" "$gh" "" "$size"
      eval "$(xdotool getwindowgeometry --shell "$graph")"
      xdotool windowsize "$graph" "$WIDTH" $((HEIGHT - 120))
      settle "$what, lower" "$gw" "$gh" "" "$size"
      import -window root "$TOV_E2E_ARTEFACTS/graph_window_wm_${gw}x${gh}_resized.png" 2>/dev/null
    fi
    stop
  done
done
kill "$wm" 2>/dev/null
exit $status
WM_INNER

status=0
if ! xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inner.sh" "$tovarelle"; then
  status=1
  echo "--- program output"; cat "$work/stdout.txt" 2>/dev/null
  echo "--- last log"; cat "$work/run.log" 2>/dev/null
fi
rm -f "$work/stdout.txt"
for screen in 1280x1024 1920x1080; do
  echo "--- under a window manager, screen $screen"
  if ! xvfb-run -a -s "-screen 0 ${screen}x24" bash "$work/wm_inner.sh" "$tovarelle"; then
    status=1
    echo "--- program output"; cat "$work/stdout.txt" 2>/dev/null
  fi
done
[ $status -eq 0 ] && echo "graph window end to end: passed (screenshots in $artefacts)"
exit $status
