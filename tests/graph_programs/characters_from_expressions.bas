REM SHAPE and CHANGESHAPE take characters= from an array element, a user
REM function and a string function: the load checks their syntax alone (in a
REM branch that never runs too), the run checks that they give a string.
GRAPH landscape, equalscales, nogrid
DIM s$(2), r(400, 2), a(400, 2)
s$(1) = "L"
DEF g$(x) = LEFT$("LX", x)
DEF h(x) = 5
SHAPE font="Sans", left=0, bottom=0, right=2, top=4
SHAPE characters="L", charoutline, polypoints=r()
same = 0
FOR k = 1 TO 3
  SHAPE characters="I"
  IF k = 1 THEN SHAPE characters=s$(1), charoutline, polypoints=a()
  IF k = 2 THEN SHAPE characters=g$(1), charoutline, polypoints=a()
  IF k = 3 THEN SHAPE characters=left$("LX", 1), charoutline, polypoints=a()
  d = 0
  n = r(0, 1) + 4
  IF a(0, 1) <> r(0, 1) THEN d = 1 : n = 0
  FOR i = 0 TO n
    IF a(i, 0) <> r(i, 0) OR a(i, 1) <> r(i, 1) THEN d = 1
  NEXT
  IF d = 0 THEN same = same + 1
NEXT
SHAPE text, characters="X", left=1, bottom=1, right=2, top=2
CHANGESHAPE LASTSHAPEID, characters=s$(1)
CHANGESHAPE LASTSHAPEID, characters=g$(1), font=left$("Sans Serif", 4)
IF 0 THEN SHAPE text, characters=s$(2), font=g$(0)
PLOT color=(255,0,0), lineweight=3
PLOT x=0, y=same - 1
PLOT x=5, y=same - 1
CHANGESHAPE LASTSHAPEID, characters=h(1)
PRINT "not reached"
REM expect error Invalid type - expecting a string.
REM expect x=3.5 y=2 color=0000ff
