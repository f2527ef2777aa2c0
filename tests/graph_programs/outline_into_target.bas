REM An element assignment whose right side runs a function that writes a
REM character's outline into the target's own array (a block of another
REM size): the value lands in the array as it stands afterwards.
GRAPH landscape, equalscales, nogrid
DIM o(400, 2)
DEF f(x) = GOSUB 100
o(1, 0) = f(1)
n = 0
IF o(1, 0) = 77 AND o(0, 0) >= 1 THEN n = 2
PLOT color=(255,0,0), lineweight=3
PLOT x=0, y=n
PLOT x=5, y=n
IF n = 2 THEN PRINT "plotted"
END
100 SHAPE characters="G", font="Sans", left=0, bottom=0, right=2, top=4
    SHAPE charoutline, polypoints=o()
    RETURN 77
REM expect x=2.5 y=2 color=0000ff
