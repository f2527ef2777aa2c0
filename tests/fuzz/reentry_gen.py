#!/usr/bin/env python3
"""Random programs whose user functions, in their GOSUB form, change what
the statement calling them has already found.

A function called from an operand of a statement runs whole statements in
the middle of it: it erases and dimensions arrays again, sorts them, PRINTs
and WRITEs to the screen, to files and to strings, reads with INPUT and
READ, CLOSEs channels and opens them again, GETs and PUTs records, deletes
shapes, draws shapes of its own, ends the graph. The main code calls those
functions from every operand position of the statements that take a target,
a channel or a shape: assignments, LSET, RSET, MID$, FIELD variables, PRINT
and WRITE (to the screen, files and strings, with USING and TAB), INPUT,
LINE INPUT, READ, GET, PUT, SORT, SWAP, the whole-array functions, FOR with
an element, DEBUGPRINT, and, with --graph, SHAPE, CHANGESHAPE, TEXT, PLOT,
DELETESHAPE and UPDATEREGION. Such a statement must report an error or give
the right result, never touch freed memory: reentry_fuzz.py runs the
programs under the sanitizers.

Where the right result is known, the program checks it and prints a line
beginning with ORACLE when it is wrong: INPUT # and LINE INPUT # from files
of numbers in sequence that no function reads (channel 5), READ from
a RESTORE of known DATA, the targets' subscripts calling functions that
print and read other channels; the long-number precision against
floatingptlength, and the angle mode against SIN, after functions ran FLOAT,
INTEGER, DEGREES and RADIANS in the middle of an expression; and, on the
window road, INPUTDIALOG and UPDATEDIALOG (the harness answers every form
with 7 in each field and OK).

    reentry_gen.py --seed 7                   prints program 7
    reentry_gen.py --seed 7 --graph           the same with graph statements
    reentry_gen.py --seed 7 --areas io        only the channel statements

Areas: io (PRINT, WRITE, INPUT, READ, GET, PUT, DEBUGPRINT, files opened and
closed), tables (elements of arrays the functions erase, SWAP, MID$, SORT,
the whole-array functions, FOR with an element), modes (FLOAT, INTEGER,
DEGREES and RADIANS in functions, long and angle arithmetic around their
calls), graph and dialogs (with --graph: the window road). A
program is built from one seed (for one version of this file). Programs
terminate: no loops beyond FOR loops of a few passes, and a function calls
only functions defined before it.
"""

import argparse
import random
import re

AREAS = ('io', 'tables', 'modes', 'graph', 'dialogs')
WINDOW_AREAS = {'graph', 'dialogs'}   # console mode refuses GRAPH and the forms


class Gen:
    def __init__(self, seed, graph=False, areas=AREAS):
        self.r = random.Random(seed)
        self.graph = graph
        self.areas = set(areas) if graph else set(areas) - WINDOW_AREAS
        self.functions = []   # (name, line number)
        self.reads_data = set()  # functions that READ or RESTORE, themselves or through a call
        self.next_line = 9000

    def chance(self, p):
        return self.r.random() < p

    def pick(self, seq):
        return self.r.choice(seq)

    # ---- operands --------------------------------------------------------
    def call(self, limit=None, data_clean=False):
        """A call of one of the functions (of those before limit; with
        data_clean, of those that leave READ's place alone)."""
        fns = self.functions if limit is None else self.functions[:limit]
        if data_clean:
            fns = [f for f in fns if f[0] not in self.reads_data]
        if not fns:
            return str(self.r.randint(0, 2))
        return '%s(%d)' % (self.pick(fns)[0], self.r.randint(0, 3))

    def num(self, limit=None):
        """A numeric operand: mostly a call, sometimes a constant or variable."""
        x = self.r.random()
        if x < 0.7:
            return self.call(limit)
        if x < 0.85:
            return str(self.r.randint(0, 3))
        return self.pick(['x', 'k', 'v'])

    def sub(self, limit=None):
        return self.num(limit)

    def elem(self, arr='a', limit=None):
        """An element whose subscript calls a function; arrays the functions
        erase only where the tables area is on."""
        if arr == 'b':
            return 'b(%s, %s)' % (self.sub(limit), self.sub(limit))
        if 'tables' not in self.areas:
            arr = {'a': 'c', 's$': 'u$'}.get(arr, arr)
        return '%s(%s)' % (arr, self.sub(limit))

    def num_target(self, limit=None):
        if self.chance(0.3):
            return self.pick(['x', 'k', 'v'])
        return self.elem(self.pick(['a', 'a', 'b', 'c']) if 'tables' in self.areas else 'c', limit)

    def str_target(self, limit=None):
        if self.chance(0.3):
            return self.pick(['w$', 'z$'])
        return self.elem('s$', limit)

    def in_sequence(self, first, step=1, data_clean=False):
        """A list of two to four targets that take values known in advance
        (first, first + step, ...), at least one of them an element whose
        subscript calls a function (its value multiplied by 0, so that the
        element is known too); and the condition that is true when a target
        got a wrong value."""
        items, wrong = [], []
        count = self.r.randint(2, 4)
        element = self.r.randrange(count)   # this one, at least, is an element
        for i in range(count):
            want = '%s + %d' % (first, i * step) if i * step else first
            kind = self.pick(['var', 'num', 'str']) if i != element else self.pick(['num', 'str'])
            if kind == 'var':
                items.append('zp%d' % i)
                wrong.append('zp%d <> %s' % (i, want))
            elif kind == 'num':
                items.append('c(%d + 0 * %s)' % (i, self.call(data_clean=data_clean)))
                wrong.append('c(%d) <> %s' % (i, want))
            else:
                items.append('u$(%d + 0 * %s)' % (i, self.call(data_clean=data_clean)))
                wrong.append('val(u$(%d)) <> %s' % (i, want))
        return ', '.join(items), ' or '.join(wrong), count

    def input_in_sequence(self):
        """INPUT # from channel 5 (five numbers a line, 5i + 1 to 5i + 5, read
        on across lines; n5 counts the numbers taken), or LINE INPUT # (the
        rest of the line, or the next line when the last one is used up)."""
        if self.chance(0.3):
            return ('nb = n5 + 1 : n5 = 5 * int(n5 / 5) + 5 : line input #5, u$(0 + 0 * %s) : '
                    'if val(u$(0)) <> nb then print "ORACLE line input #5"; u$(0); nb' % self.call())
        items, wrong, count = self.in_sequence('nb')
        return ('nb = n5 + 1 : n5 = n5 + %d : input #5, %s : if %s then print "ORACLE input #5"; nb' %
                (count, items, wrong))

    def read_in_sequence(self):
        """READ after RESTORE of the DATA 101, 102, ... at line 8000 (they go
        on at line 8010)."""
        items, wrong, _ = self.in_sequence('101', data_clean=True)
        return 'restore 8000 : read %s : if %s then print "ORACLE read"' % (items, wrong)

    def dialog_in_sequence(self):
        """An input form, which the harness answers with 7 in every field."""
        items, wrong, _ = self.in_sequence('7', step=0)
        form = self.pick([
            lambda: 'inputdialog %s' % items,
            lambda: 'updatedialog "T"; %s' % items,
            lambda: 'inputdialog str$(%s); %s' % (self.num(), items),
            lambda: 'updatedialog %s' % items,
        ])()
        return '%s : if %s then print "ORACLE %s"' % (form, wrong, form.split()[0])

    def form_function(self):
        """The function forms: the form array names the targets, with calls in
        their subscripts."""
        return ('fm$(0) = "c(1 + 0 * %s)" : fm$(1) = "u$(1 + 0 * %s)" : x = %s(%sfm$) : '
                'if x = 0 and (c(1) <> 7 or val(u$(1)) <> 7) then print "ORACLE form function"' %
                (self.call(), self.call(), self.pick(['inputdialog', 'updatedialog']),
                 self.pick(['', '"T", ', 'str$(%s), ' % self.num()])))

    # ---- what a function body does ----------------------------------------
    def action(self, index):
        """One statement of a function body; index is the function's own, so
        that it calls only functions defined before it."""
        io = [
            lambda: 'print "in%d"; x' % index,
            lambda: 'print "in%d";' % index,
            lambda: 'print tab(%d); "t%d"' % (self.r.randint(1, 30), index),
            lambda: 'print #1, "in%d"; x;' % index,
            lambda: 'print #1, "in%d"' % index,
            lambda: 'write #2, x, "w%d"' % index,
            lambda: 'print %%zs$, "z"; x; "%d"' % index,
            lambda: 'print using "##.##"; v; x',
            lambda: 'close 1 : open "output", 1, "g%d.txt"' % index,
            lambda: 'close 3 : open "input", 3, "in.txt"',
            lambda: 'close 4 : open "random", 4, "r.dat", 16',
            lambda: 'input #3, zz',
            lambda: 'line input #3, zl$',
            lambda: 'input %"7, 8"; zz, zy',
            lambda: 'read zz',
            lambda: 'restore',
            lambda: '?? x',
            lambda: 'get #4, 1',
            lambda: 'put #4, 2',
            lambda: 'fa$ = "f%d"' % index,
            lambda: 'zx = x + %s' % self.call(index),
            lambda: 'print "n"; %s' % self.call(index),
        ]
        tables = [
            lambda: 'erase a : dim a(%d)' % self.r.randint(2, 8),
            lambda: 'erase a : erase q%d : dim q%d(3) : dim a(%d)' % (index, index, self.r.randint(2, 8)),
            lambda: 'erase s$ : dim s$(%d)' % self.r.randint(2, 8),
            lambda: 'erase b : dim b(%d, %d)' % (self.r.randint(2, 5), self.r.randint(2, 4)),
            lambda: 'erase h$ : dim h$(%d)' % self.r.randint(1, 5),
            lambda: 'erase t : dim t(%d)' % self.pick([9, 9, 3]),
            lambda: 'erase d : dim d(%d)' % self.pick([6, 6, 2]),
            lambda: 'erase la : long la(%d)' % self.r.randint(1, 6),
            lambda: 'sort a',
            lambda: 'sort a, descending',
            lambda: 'sort s$',
            lambda: 'sort b, keycol1=1',
            lambda: 'swap a(0), a(1)',
        ]
        graph = [
            lambda: 'deleteshape lastshapeid',
            lambda: 'deleteshape 0',
            lambda: 'graph width=5, height=5',
            lambda: 'shape ellipse, left=1, bottom=1, right=3, top=3, fillcolor=(0,0,255)',
            lambda: 'shape rectangle, left=0, bottom=0, right=%d, top=2' % self.r.randint(1, 4),
            lambda: 'shape reset',
            lambda: 'shape arc, left=0, bottom=0, right=4, top=4, startangle=0, endangle=90',
            lambda: 'changeshape lastshapeid, linecolor=(1,2,3)',
            lambda: 'text string="t%d", x=1, y=1' % index,
            lambda: 'plot x=1, y=%d' % self.r.randint(0, 4),
            lambda: 'erase o : dim o(%d, 2)' % self.r.randint(1, 30),
            lambda: 'shape polypoints=o(), polycount=3, polygon',
            lambda: 'shape charoutline, characters="W", left=0, bottom=0, right=4, top=4, polypoints=o()',
        ]
        modes = [
            lambda: 'float %d' % self.r.randint(11, 30),
            lambda: 'float',
            lambda: 'integer',
            lambda: 'degrees',
            lambda: 'radians',
            lambda: 'zl = l1 / l3 + %s' % self.call(index),
        ]
        dialogs = [
            lambda: 'inputdialog zz',
            lambda: 'updatedialog "f%d"; zz, zl$' % index,
        ]
        # What leaves a program nothing to work on (every file closed, an
        # array gone for good, the graph ended) is rarer, so that most
        # programs run on past it.
        final = []
        if 'io' in self.areas:
            final += ['close 2', 'close']
        if 'tables' in self.areas:
            final += ['erase a']
        if 'graph' in self.areas:
            final += ['graph end']
        if final and self.chance(0.06):
            return self.pick(final)
        return self.pick_in_areas(io=io, tables=tables, modes=modes, graph=graph, dialogs=dialogs)

    def pick_in_areas(self, **makers):
        """One of the makers of the areas switched on, made."""
        pool = []
        for area in AREAS:
            if area in self.areas:
                pool += makers[area]
        return self.pick(pool)()

    def make_functions(self):
        lines = []
        for i in range(self.r.randint(3, 6)):
            name = 'f%d' % (i + 1)
            line = self.next_line
            self.next_line += 10
            self.functions.append((name, line))
            body = [self.action(i) for _ in range(self.r.randint(1, 3))]
            text = ' : '.join(body)
            if re.search(r'\bread zz|\brestore\b', text) or \
                    any(re.search(r'\b%s\(' % f, text) for f in self.reads_data):
                self.reads_data.add(name)
            ret = self.pick(['x', '0', '1', '2', '1', '2', '3', '1.5', 'x + 1'])
            lines.append('%d %s' % (line, text))
            lines.append('return %s' % ret)
        defs = ['def %s(x) = gosub %d' % (name, line) for name, line in self.functions]
        return defs, lines

    # ---- the statements that call them ---------------------------------------
    def statement(self):
        n, st, sub = self.num, self.str_target, self.sub
        io = [
            lambda: 'print "p"; %s; "q"; %s' % (n(), n()),
            lambda: 'print "p"; %s;' % n(),
            lambda: 'print %s, %s' % (n(), n()),
            lambda: 'print #1, "p"; %s; "q"' % n(),
            lambda: 'print #1, %s; %s;' % (n(), n()),
            lambda: 'print #%s, "p"; %s' % (self.pick(['1', '2', 'k + 1']), n()),
            lambda: 'write #2, "w", %s, "z"' % n(),
            lambda: 'write %s, "w", %s' % (n(), n()),
            lambda: 'print using "##.##"; v; %s; v' % n(),
            lambda: 'print tab(%s); "t"; tab(%s); "u"' % (n(), n()),
            lambda: 'print %%%s, "A"; %s; "B"' % (st(), n()),
            lambda: 'print #4, "r"; %s' % n(),
            lambda: 'input %%"1, 2, 3"; p, %s, q' % self.num_target(),
            lambda: 'input %%"a, b"; %s, %s' % (st(), st()),
            lambda: 'input #3, %s, %s' % (self.num_target(), self.num_target()),
            lambda: 'input #3, %s' % st(),
            lambda: 'line input #3, %s' % st(),
            lambda: 'read %s, %s, %s' % (self.num_target(), st(), self.num_target()),
            lambda: 'get #4, %s + 1' % n(),
            lambda: 'put #4, %s + 1' % n(),
            lambda: 'fa$ = str$(%s)' % n(),
            lambda: 'lset fa$ = str$(%s)' % n(),
            lambda: 'rset fb$ = str$(%s)' % n(),
            lambda: '?? %s' % self.num_target(),
            lambda: 'x = eof(3) + %s' % n(),
            lambda: 'if %s = 1 then print "y"; %s else print "n"' % (n(), n()),
            lambda: '%s = %s' % (self.num_target(), n()),
            lambda: '%s = str$(%s)' % (st(), n()),
            self.input_in_sequence,
            self.input_in_sequence,
            self.read_in_sequence,
        ]
        tables = [
            lambda: '%s = %s + %s' % (self.elem('a'), n(), self.elem('a')),
            lambda: 'x = %s + %s' % (self.elem('a'), self.elem('b')),
            lambda: '%s = str$(%s)' % (self.elem('s$'), n()),
            lambda: 'lset %s = "ab"' % self.elem('s$'),
            lambda: 'rset %s = str$(%s)' % (self.elem('s$'), n()),
            lambda: 'mid$(%s, %s + 1) = "XY"' % (self.elem('s$'), n()),
            lambda: 'mid$(%s, %s + 1, %s + 1) = str$(%s)' % (self.elem('s$'), n(), n(), n()),
            lambda: 'swap %s, %s' % (self.elem('a'), self.elem('a')),
            lambda: 'swap %s, %s' % (self.elem('s$'), self.elem('s$')),
            lambda: 'swap %s, %s' % (self.elem('b'), self.elem('a')),
            lambda: 'sort a, descending, count=%s' % n(),
            lambda: 'sort b, keycol1=%s' % n(),
            lambda: 'h$ = hexconvert(long(%s))' % n(),
            lambda: 't = expanddatetime(%s)' % n(),
            lambda: 'd = dim(a) : x = %s' % n(),
            lambda: 'for %s = 1 to %s : k = k + 1 : next' % (self.elem('a'), n()),
            lambda: '%s = %s' % (self.elem('la'), n()),
            lambda: 'x = len(%s) + %s' % (self.elem('s$'), n()),
            lambda: 'input %%"1, 2"; %s, %s' % (self.elem('a'), self.elem('s$')),
            lambda: 'read %s, %s' % (self.elem('a'), self.elem('s$')),
            lambda: 'print %%%s, "A"; %s' % (self.elem('s$'), n()),
        ]
        graph = [
            lambda: 'shape ellipse, left=%s, bottom=0, right=4, top=%s' % (n(), n()),
            lambda: 'shape rectangle, left=0, bottom=0, fillcolor=(255,0,0), right=%s, top=4' % n(),
            lambda: 'shape polypoints=o(), polycount=%s, polygon' % n(),
            lambda: 'shape charoutline, characters="W", left=0, bottom=0, right=%s, top=4, polypoints=o()' % n(),
            lambda: 'changeshape lastshapeid, startangle=%s, endangle=%s' % (n(), n()),
            lambda: 'changeshape lastshapeid, linecolor=(%s, 0, 0), bold=%s' % (n(), n()),
            lambda: 'changeshape lastshapeid, polypoints=o(), polycount=%s' % n(),
            lambda: 'changeshape lastshapeid, left=%s, top=%s, rotate=%s' % (n(), n(), n()),
            lambda: 'text string="x", x=%s, y=%s' % (n(), n()),
            lambda: 'plot x=%s, y=%s' % (n(), n()),
            lambda: 'deleteshape %s' % n(),
            lambda: 'updateregion 0, %s, 0, 4' % n(),
            lambda: 'id = lastshapeid : changeshape id, fillcolor=(0, %s, 0)' % n(),
        ]
        modes = [
            lambda: 'zq = l1 / l3 + %s * l1' % n(),
            lambda: 'print l1 / l3 * %s; floatingptlength' % n(),
            lambda: 'print %s + l1 / l3, l1 / l3' % n(),
            lambda: 'zq = l3 * %s / l1 : zf$ = str$(zq / l3)' % n(),
            lambda: 'zd = sin(30) * %s + cos(%s)' % (n(), n()),
            lambda: 'print sin(%s) + tan(45); checkdegrees' % n(),
            lambda: 'zf = floatingptlength + %s' % n(),
            # After a function changed the modes: the digits of a long
            # quotient (1/7 has no end, and is 0 in INTEGER mode) against the
            # precision the program reads back, and SIN against the angle mode.
            lambda: ('zf$ = "" : print %zf$, l1 / l3 : if zf$ <> "0" and len(zf$) <> floatingptlength + 1 then '
                     'print "ORACLE float"; zf$; floatingptlength'),
            lambda: ('zd = 1.5707963267948966 : if checkdegrees then zd = 90\n'
                     'if abs(sin(zd) - 1) > 1e-9 then print "ORACLE degrees"; checkdegrees'),
        ]
        dialogs = [
            self.dialog_in_sequence,
            self.dialog_in_sequence,
            self.form_function,
        ]
        return self.pick_in_areas(io=io, tables=tables, modes=modes, graph=graph * 2, dialogs=dialogs)

    def setup(self):
        lines = [
            'open "output", 1, "in.txt"',
            'for i = 1 to 12 : print #1, i; ", "; i * 2; ", word"; i : next',
            'close 1',
            # Numbers in sequence that only the checked INPUT # statements read.
            'open "output", 1, "seq5.txt"',
            'for i = 0 to 29 : print #1, 5*i + 1; ","; 5*i + 2; ","; 5*i + 3; ","; 5*i + 4; ","; 5*i + 5 : next',
            'close 1',
            'open "input", 5, "seq5.txt"',
            'n5 = 0',
            'dim a(6), b(4, 3), c(6), s$(6), u$(6), h$(3), t(9), d(6)',
            'long la(5)',
            'x = 1 : k = 1 : v = 2.5',
            'field #4, 8 as fa$, 8 as fb$',
            'open "output", 1, "f1.txt"',
            'open "output", 2, "f2.txt"',
            'open "input", 3, "in.txt"',
            'open "random", 4, "r.dat", 16',
            'data 1, "two", 3, 4, "five"',
            'data 6, 7',
            'data "eight", 9, 10, 11, 12',
            'long l1, l3',
            'l1 = 1 : l3 = 7',
        ]
        if 'dialogs' in self.areas:
            lines += ['dim fm$(2)']
        if self.graph:
            lines += [
                'dim o(30, 2)',
                'for i = 0 to 29 : o(i, 0) = i / 10 : o(i, 1) = (i - 7 * int(i / 7)) / 2 : next',
                'degrees',
                'graph landscape',
                'shape arc, left=0, bottom=0, right=4, top=4, startangle=0, endangle=90',
                'shape rectangle, left=1, bottom=1, right=2, top=2',
                'text string="label", x=1, y=3',
            ]
        return lines

    def program(self):
        defs, bodies = self.make_functions()
        main = self.setup() + defs
        for _ in range(self.r.randint(8, 20)):
            main.append(self.statement())
        main += ['close', 'print "done"', 'end',
                 '8000 data 101, 102',
                 '8010 data 103, 104, 105']
        return '\n'.join(main + bodies) + '\n'


def generate(seed, graph=False, areas=AREAS):
    return Gen(seed, graph, areas).program()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('--seed', type=int, default=1)
    p.add_argument('--count', type=int, default=1)
    p.add_argument('--graph', action='store_true', help='graph statements too (run through tov_graph_run)')
    p.add_argument('--areas', default=','.join(AREAS), help='comma-separated: io, tables, graph')
    a = p.parse_args()
    areas = tuple(x for x in a.areas.split(',') if x)
    for seed in range(a.seed, a.seed + a.count):
        if a.count > 1:
            print('// seed %d' % seed)
        print(generate(seed, a.graph, areas), end='')


if __name__ == '__main__':
    main()
