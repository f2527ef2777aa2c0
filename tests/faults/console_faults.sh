#!/usr/bin/env bash
# Console mode under faults: a closed output pipe, Ctrl+C, SIGTERM and SIGHUP
# end the run, and every record the program wrote to its files before that
# is kept.
#   console_faults.sh <tovarelle>
set -u
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
mkdir -p home/.config
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config TZ=UTC
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A program that writes 5,000 records to a file, then a great deal to the screen.
cat > pipe.bas <<'EOF'
open "output", 1, "data.txt"
for i = 1 to 5000
print #1, "record"; i
next
for j = 1 to 200000
print "line"; j
next
EOF
printf 'run pipe.bas\n\n\n' | "$exe" /c 2>pipe.err | head -1 >/dev/null
status=${PIPESTATUS[1]}
[ "$status" -ne 0 ] || fail "broken pipe: exit status 0"
[ "$status" -ne 141 ] || fail "broken pipe: killed by SIGPIPE"
lines=$(wc -l < data.txt 2>/dev/null || echo 0)
[ "$lines" -eq 5000 ] || fail "broken pipe: data.txt has $lines of 5000 records"
grep -q "Standard output failed" pipe.err || fail "broken pipe: no reason on standard error: $(cat pipe.err)"

# Standard output on a full device: the first write fails, and the run ends
# there with the reason, never as a success.
if [ -w /dev/full ]; then
  printf 'run pipe.bas\n\n\n' | "$exe" /c >/dev/full 2>full.err
  status=$?
  [ "$status" -ne 0 ] || fail "full device: exit status 0"
  grep -q "No space left" full.err || fail "full device: no reason on standard error: $(cat full.err)"
fi

# Ctrl+C while a program runs (a loop), and while it waits for INPUT.
cat > loop.bas <<'EOF'
open "output", 1, "data.txt"
for i = 1 to 3000
print #1, "record"; i
next
print "ready"
10 goto 10
EOF
cat > wait.bas <<'EOF'
open "output", 1, "data.txt"
for i = 1 to 3000
print #1, "record"; i
next
print "ready"
input a
print "not reached"
EOF
mkfifo console.in
# Each ending signal, while a program runs (a loop) and while it waits for
# INPUT: the reason on standard error and the shell's status for the signal.
for case in "INT 130 Interrupted" "TERM 143 Terminated" "HUP 129 Hangup"; do
  read -r signal expected reason <<<"$case"
  for prog in loop wait; do
    rm -f data.txt out.txt
    # Standard input stays open (descriptor 3) so that INPUT waits.
    exec 3<>console.in
    # A background job starts with SIGINT ignored (and a test run may ignore
    # the others): give them back their defaults.
    env --default-signal=INT,TERM,HUP "$exe" /c <console.in >out.txt 2>"$prog.err" &
    target=$!
    printf 'run %s.bas\n' "$prog" >&3
    for _ in $(seq 1 600); do
      grep -q ready out.txt 2>/dev/null && break
      sleep 0.05
    done
    grep -q ready out.txt || fail "$signal $prog: the program did not start: $(cat out.txt "$prog.err")"
    kill -s "$signal" "$target"
    wait "$target"
    status=$?
    exec 3>&-
    [ "$status" -eq "$expected" ] || fail "$signal $prog: exit status $status, not $expected"
    lines=$(wc -l < data.txt 2>/dev/null || echo 0)
    [ "$lines" -eq 3000 ] || fail "$signal $prog: data.txt has $lines of 3000 records"
    grep -q "^$reason: open files were written and closed.$" "$prog.err" ||
      fail "$signal $prog: no reason on standard error: $(cat "$prog.err")"
    grep -q "not reached" out.txt && fail "$signal $prog: the program went on after the signal"
  done
done
# A signal with the end of standard input right behind it (a terminal that
# closed, a parent that died): the signal still ends console mode with its
# status and reason, whether it came in INPUT or at the command prompt after
# a run. A read woken by the signal may find the input closed and return its
# end instead of the interruption. Each case runs a few times; the signal is
# sent once the process waits in its read of standard input, and the input
# is closed at once after it.
cat > done.bas <<'EOF2'
print "ready"
EOF2
cat > signal_then_end.py <<'EOF2'
import os, platform, signal, subprocess, sys, time
exe = sys.argv[1]

# The system calls a wait for standard input sleeps in, by machine: ppoll
# (the wait) and read of descriptor 0.
waits = {"x86_64": ("271 ", "0 0x0 "), "aarch64": ("73 ", "63 0x0 ")}.get(platform.machine())

def waiting_in_read(pid):
    try:
        with open("/proc/%d/syscall" % pid) as f:
            return waits is None or f.read().startswith(waits)
    except OSError:
        # Where the call cannot be read (a machine that hides it), the
        # printed "ready" is all there is to wait for.
        return True

def run(prog, name):
    read_fd, write_fd = os.pipe()
    with open("out.txt", "wb") as out, open("signal.err", "wb") as err:
        child = subprocess.Popen([exe, "/c"], stdin=read_fd, stdout=out, stderr=err, restore_signals=True)
    os.close(read_fd)
    os.write(write_fd, b"run " + prog.encode() + b".bas\n")
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        with open("out.txt", "rb") as f:
            if b"ready" in f.read() and waiting_in_read(child.pid):
                break
        time.sleep(0.01)
    os.kill(child.pid, getattr(signal, "SIG" + name))
    os.close(write_fd)
    status = child.wait()
    with open("signal.err") as f:
        return status, f.read()

failures = 0
for name, expected, reason in (("INT", 130, "Interrupted"), ("TERM", 143, "Terminated"), ("HUP", 129, "Hangup")):
    for prog in ("wait", "done"):
        for round in (1, 2, 3):
            status, err = run(prog, name)
            what = "%s in %s, then end of input (round %d)" % (name, prog, round)
            if status != expected:
                print("FAIL: %s: exit status %d, not %d" % (what, status, expected))
                failures += 1
            if "\n%s: open files were written and closed.\n" % reason not in err:
                print("FAIL: %s: no reason on standard error: %s" % (what, err))
                failures += 1
sys.exit(1 if failures else 0)
EOF2
python3 signal_then_end.py "$exe" || failures=$((failures + 1))

# An ending signal that comes just before console mode waits for the next
# command line, standard input staying open: the wait ends with it, never
# holding it until more input comes. The signal is sent the moment the
# output of a typed line arrives, with a busy process on the same processor
# so that console mode is often stopped between its last check and the wait;
# many rounds, so that the gap is hit.
cat > signal_before_wait.py <<'EOF2'
import os, signal, subprocess, sys
exe = sys.argv[1]
cpu = min(os.sched_getaffinity(0))
busy = subprocess.Popen([sys.executable, "-c", "while True: pass"])
os.sched_setaffinity(busy.pid, {cpu})
failures = 0
try:
    for round in range(60):
        name, expected = (("TERM", 143), ("HUP", 129), ("INT", 130))[round % 3]
        child = subprocess.Popen([exe, "/c"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, restore_signals=True)
        os.sched_setaffinity(child.pid, {cpu})
        child.stdin.write(b'print "ready"\n')
        child.stdin.flush()
        seen = b""
        while b"ready\n" not in seen:
            piece = os.read(child.stdout.fileno(), 4096)
            if not piece:
                break
            seen += piece
        child.send_signal(getattr(signal, "SIG" + name))
        try:
            status = child.wait(timeout=60)  # the input stays open: only the signal can end it
        except subprocess.TimeoutExpired:
            print("FAIL: SIG%s at the prompt (round %d): console mode still waits for input" % (name, round))
            failures += 1
            child.stdin.close()
            child.wait()
            break
        child.stdin.close()
        if status != expected:
            print("FAIL: SIG%s at the prompt (round %d): exit status %d, not %d" % (name, round, status, expected))
            failures += 1
finally:
    busy.kill()
    busy.wait()
sys.exit(1 if failures else 0)
EOF2
python3 signal_before_wait.py "$exe" || failures=$((failures + 1))
exit $((failures > 0))
