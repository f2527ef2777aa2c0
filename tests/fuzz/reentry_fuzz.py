#!/usr/bin/env python3
"""Runs the programs of reentry_gen.py (user functions that change what the
statement calling them has already found) and keeps every sanitizer report,
crash or hang, with its program.

    reentry_fuzz.py --bin build-asan/tovarelle --seed 1 --count 200         (a test)
    reentry_fuzz.py --bin build-asan/tovarelle --graph-bin build-asan/tests/tov_graph_run \\
                    --minutes 30 --workers 2 --memo                          (long run)

Console programs run in console mode ("run progN.bas" for a batch of them in
one session); with --graph-bin, every other batch is of graph programs run
through tov_graph_run (the graph programs' offscreen road: console mode
refuses GRAPH). Use the binaries of the ASan/UBSan build
(-DTOV_SANITIZE=ON) to see memory faults; any build shows crashes and hangs.

Besides the sanitizers' reports, crashes and hangs, a finding is a line that
a program prints beginning with ORACLE (one of its own checks failed, see
reentry_gen.py) and, with --memo, an output that differs when the same
programs run again with TOV_NO_MEMO=1 (the interpreter without its memos).

A batch with a finding is run again program by program; each program that
fails alone is saved under --out (default ./reentry-findings) as
    SIGNATURE/seed-N[-graph]/prog.bas   output.txt   cmd
where SIGNATURE names the fault (the sanitizer's kind and the first frame of
ours in its stack, or crash-SIGNAL, hang, oracle-CHECK or memo-diff; the
output of a memo-diff holds both runs). At most --keep programs are
kept per signature; summary.txt counts them all. The exit status is 1 when
anything was found, 0 otherwise.
"""

import argparse
import multiprocessing
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reentry_gen  # noqa: E402

BATCH = 12             # programs per session
RUN_TIMEOUT = 60       # seconds for one session
SINGLE_TIMEOUT = 30    # seconds for one program alone
SANITIZER = re.compile(rb'(ERROR: AddressSanitizer: [\w-]+|runtime error: [^\n]*|ERROR: LeakSanitizer|'
                       rb'AddressSanitizer:DEADLYSIGNAL|ERROR: UndefinedBehaviorSanitizer)')
OUR_FRAME = re.compile(rb'#\d+ 0x[0-9a-f]+ in (\S+) (/\S*/(?:interpreter|graph|rizozira|frontend|session|platform)/[^:\s]+:\d+)')
ORACLE = re.compile(rb'^ORACLE ([a-z ]+(?:#\d)?)', re.M)
UB_PLACE = re.compile(rb'(/\S*/(?:interpreter|graph|rizozira|frontend|session|platform)/[^:\s]+:\d+):\d+: runtime error: ([^\n]*)')


def environment(home, no_memo=False):
    env = {k: v for k, v in os.environ.items() if k not in ('TOV_NO_MEMO', 'DISPLAY')}
    if no_memo:
        env['TOV_NO_MEMO'] = '1'
    env.update(TZ='UTC', HOME=home, XDG_CONFIG_HOME=os.path.join(home, '.config'),
               ASAN_OPTIONS='detect_leaks=0:halt_on_error=1:abort_on_error=0:symbolize=1',
               UBSAN_OPTIONS='print_stacktrace=1:halt_on_error=1', QT_QPA_PLATFORM='offscreen',
               TOV_GRAPH_RUN_SECONDS='10')
    return env


def signature(out, returncode, timed_out):
    """A short name for what went wrong, or None when the run was clean."""
    m = SANITIZER.search(out)
    if m:
        kind = m.group(1).decode(errors='replace')
        u = UB_PLACE.search(out)
        if u:
            place = os.path.basename(u.group(1).decode())
            return 'ubsan-%s-%s' % (place, re.sub(r'\W+', '_', u.group(2).decode(errors='replace'))[:40])
        f = OUR_FRAME.search(out, m.start())
        where = '%s-%s' % (f.group(1).decode()[:40], os.path.basename(f.group(2).decode())) if f else 'unknown'
        kind = re.sub(r'\W+', '_', kind.replace('ERROR: ', ''))[:48]
        return '%s-%s' % (kind, re.sub(r'[^\w.:-]+', '_', where))
    if timed_out:
        return 'hang'
    if returncode is not None and returncode < 0:
        return 'crash-%s' % signal.Signals(-returncode).name
    m = ORACLE.search(out)
    if m:
        return 'oracle-%s' % re.sub(r'\W+', '_', m.group(1).decode(errors='replace').strip())
    return None


class Worker:
    def __init__(self, args, folder):
        self.args = args
        self.folder = folder
        self.home = os.path.join(folder, 'home')
        os.makedirs(os.path.join(self.home, '.config'), exist_ok=True)

    def run(self, texts, graph, timeout, no_memo=False):
        """Runs the programs in one session; (output, returncode, timed_out, cmd)."""
        work = os.path.join(self.folder, 'w')
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        names = []
        for i, text in enumerate(texts):
            name = 'prog%d.bas' % i
            with open(os.path.join(work, name), 'w', newline='\n') as f:
                f.write(text)
            names.append(name)
        if graph:
            cmd = [os.path.abspath(self.args.graph_bin)] + names
            stdin = b''
        else:
            cmd = [os.path.abspath(self.args.bin), '/c']
            stdin = b''.join(b'run %s\n' % n.encode() for n in names) + b'\n\n'
        try:
            p = subprocess.run(cmd, input=stdin, cwd=work, env=environment(self.home, no_memo), stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, timeout=timeout)
            return p.stdout, p.returncode, False, cmd
        except subprocess.TimeoutExpired as e:
            return e.stdout or b'', None, True, cmd

    def judge(self, texts, graph, timeout):
        """Runs the programs; (signature or None, output, cmd). With --memo a
        clean run is repeated without the memos and must print the same."""
        out, rc, timed_out, cmd = self.run(texts, graph, timeout)
        sig = signature(out, rc, timed_out)
        if sig is not None or not self.args.memo:
            return sig, out, cmd
        plain, rc, timed_out, _ = self.run(texts, graph, timeout, no_memo=True)
        sig = signature(plain, rc, timed_out)
        if sig is None and plain != out:
            sig = 'memo-diff'
        if sig is not None:
            out = out + b'\n===== TOV_NO_MEMO=1 =====\n' + plain
        return sig, out, cmd

    def batch(self, seeds, graph):
        """Runs a batch; returns [(seed, signature, text, output, cmd)] of the
        programs that fail alone."""
        areas = tuple(self.args.areas.split(','))
        texts = [reentry_gen.generate(s, graph, areas) for s in seeds]
        if self.judge(texts, graph, RUN_TIMEOUT)[0] is None:
            return []
        found = []
        for seed, text in zip(seeds, texts):
            sig, out, cmd = self.judge([text], graph, SINGLE_TIMEOUT)
            if sig is not None:
                found.append((seed, sig, text, out, cmd))
        return found


def worker_main(args, index, start_seed, step, deadline, count, queue):
    folder = tempfile.mkdtemp(prefix='reentry-%d-' % index)
    w = Worker(args, folder)
    seed = start_seed + index * BATCH
    done = 0
    graph_turn = False
    try:
        while True:
            if deadline is not None and time.time() >= deadline:
                break
            if count is not None and done >= count:
                break
            n = BATCH if count is None else min(BATCH, count - done)
            graph = bool(args.graph_bin) and graph_turn
            graph_turn = not graph_turn
            seeds = list(range(seed, seed + n))
            for item in w.batch(seeds, graph):
                queue.put(('finding', graph) + item)
            queue.put(('ran', graph, n))
            done += n
            seed += step
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        queue.put(('end', index))


def save(args, counts, kept, finding):
    _, graph, seed, sig, text, out, cmd = finding
    counts[sig] = counts.get(sig, 0) + 1
    if kept.get(sig, 0) >= args.keep:
        return
    kept[sig] = kept.get(sig, 0) + 1
    folder = os.path.join(args.out, sig, 'seed-%d%s' % (seed, '-graph' if graph else ''))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'prog.bas'), 'w', newline='\n') as f:
        f.write(text)
    with open(os.path.join(folder, 'output.txt'), 'wb') as f:
        f.write(out)
    with open(os.path.join(folder, 'cmd'), 'w') as f:
        f.write(' '.join(cmd) + '\n')


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('--bin', required=True, help='tovarelle (console mode)')
    p.add_argument('--graph-bin', help='tov_graph_run: graph programs too')
    p.add_argument('--seed', type=int, default=None, help='first seed (default: from the clock)')
    p.add_argument('--count', type=int, default=None, help='programs per worker (default: until --minutes)')
    p.add_argument('--minutes', type=float, default=None)
    p.add_argument('--workers', type=int, default=1)
    p.add_argument('--areas', default=','.join(reentry_gen.AREAS))
    p.add_argument('--memo', action='store_true', help='run each batch again with TOV_NO_MEMO=1 and compare')
    p.add_argument('--keep', type=int, default=3, help='programs kept per signature')
    p.add_argument('--out', default='reentry-findings')
    args = p.parse_args()
    if args.count is None and args.minutes is None:
        args.count = 100
    start = args.seed if args.seed is not None else int(time.time()) % 1000000 * 1000
    deadline = time.time() + args.minutes * 60 if args.minutes is not None else None
    step = BATCH * args.workers
    queue = multiprocessing.Queue()
    procs = [multiprocessing.Process(target=worker_main, args=(args, i, start, step, deadline, args.count, queue))
             for i in range(args.workers)]
    for pr in procs:
        pr.start()
    counts, kept = {}, {}
    ran = {False: 0, True: 0}
    ended = 0
    began = time.time()
    while ended < len(procs):
        msg = queue.get()
        if msg[0] == 'end':
            ended += 1
        elif msg[0] == 'ran':
            ran[msg[1]] += msg[2]
        else:
            save(args, counts, kept, msg)
            print('finding: %s (seed %d%s)' % (msg[3], msg[2], ', graph' if msg[1] else ''), flush=True)
    for pr in procs:
        pr.join()
    lines = ['programs run: %d console, %d graph, in %.0f s, first seed %d' %
             (ran[False], ran[True], time.time() - began, start)]
    for sig, n in sorted(counts.items(), key=lambda x: -x[1]):
        lines.append('%6d  %s' % (n, sig))
    if counts:
        os.makedirs(args.out, exist_ok=True)
        with open(os.path.join(args.out, 'summary.txt'), 'w') as f:
            f.write('\n'.join(lines) + '\n')
    print('\n'.join(lines))
    return 1 if counts else 0


if __name__ == '__main__':
    sys.exit(main())
