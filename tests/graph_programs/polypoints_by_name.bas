REM POLYPOINTS names its array: an array erased before the outline is made
REM lets others slide in the table, yet the outline goes to the array named.
GRAPH landscape, equalscales, nogrid
DIM a(5, 2), o(400, 2), z(10, 2)
SHAPE characters="G", font="Sans", left=0, bottom=0, right=2, top=4
SHAPE polypoints=o()
ERASE a
SHAPE charoutline
n = 0
IF o(0, 0) >= 1 AND z(0, 0) = 0 THEN n = 2
PLOT color=(255,0,0), lineweight=3
PLOT x=0, y=n
PLOT x=5, y=n
IF n = 2 THEN PRINT "plotted"
REM expect x=2.5 y=2 color=0000ff
