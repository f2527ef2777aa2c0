REM A SHAPE run by the function of an outer SHAPE's keyword value starts
REM from the parameters as they stood before the outer statement, and the
REM outer statement keeps the keywords it read before the call.
GRAPH width=7.5, height=10, hscale=1, vscale=1, hoffset=0, voffset=0
DEF f(x) = GOSUB 100
SHAPE rectangle, left=1, bottom=1, fillcolor=(255,0,0), right=f(1), top=4
PRINT "plotted"
END
100 SHAPE ellipse, left=6, bottom=6, top=8, right=8, fillcolor=(0,0,255)
RETURN 4
REM expect x=1.5 y=1.5 color=0000ff
REM expect x=3.5 y=3.5 color=0000ff
REM expect x=7 y=7 color=ff0000
REM expect x=5 y=5 color=ffffff
