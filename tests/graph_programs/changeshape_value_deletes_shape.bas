REM CHANGESHAPE whose value calls a function that deletes an earlier shape
REM changes the shape named (never the one that slid into its place), and
REM one whose value deletes the shape itself stops with the shape's error.
DEGREES
GRAPH landscape, equalscales, nogrid
PLOT color=(255,0,0), lineweight=3
PLOT x=0, y=2
PLOT x=5, y=2
SHAPE rectangle, left=0, bottom=0, right=1, top=1
first = LASTSHAPEID
SHAPE arc, left=0, bottom=0, right=4, top=4, startangle=0, endangle=90
id = LASTSHAPEID
SHAPE arc, left=0, bottom=0, right=4, top=4, startangle=0, endangle=90
DEF f(x) = GOSUB 100
DEF g(x) = GOSUB 200
CHANGESHAPE id, startangle=f(1), bold=f(0)
CHANGESHAPE id, startangle=g(1)
PRINT "not reached"
END
100 DELETESHAPE first
    RETURN 45
200 DELETESHAPE id
    RETURN 45
REM expect error Missing or Invalid Shape-ID.
REM expect x=2.5 y=2 color=0000ff
