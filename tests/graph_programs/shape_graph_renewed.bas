REM A SHAPE whose keyword value calls a function that ends the graph and
REM starts another keeps the parameters it has read (its point array, count
REM and colour) and adds its figure to the new graph.
GRAPH width=7.5, height=10, hscale=2, vscale=2, hoffset=0, voffset=0
DIM p(3, 2)
p(0, 0) = 1 : p(0, 1) = 1 : p(1, 0) = 5 : p(1, 1) = 1 : p(2, 0) = 3 : p(2, 1) = 5
DEF f(x) = GOSUB 100
SHAPE polypoints=p(), polycount=3, fillcolor=(255,0,0), lineweight=f(1), polygon
PRINT "plotted"
END
100 GRAPH END
GRAPH width=7.5, height=10, hscale=1, vscale=1, hoffset=0, voffset=0
RETURN 1
REM expect x=3.2 y=2.3 color=0000ff
REM expect x=2.9 y=3.6 color=0000ff
REM expect x=4.5 y=3.5 color=ffffff
REM expect x=6.5 y=8.5 color=ffffff
