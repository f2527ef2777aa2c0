REM A SHAPE whose keyword value calls a function that ends the graph stops
REM with the error of a figure added without a graph window.
GRAPH width=7.5, height=10, hscale=1, vscale=1, hoffset=0, voffset=0
DIM p(3, 2)
p(0, 0) = 1 : p(0, 1) = 1 : p(1, 0) = 5 : p(1, 1) = 1 : p(2, 0) = 3 : p(2, 1) = 5
DEF f(x) = GOSUB 100
SHAPE polypoints=p(), polycount=3, fillcolor=(255,0,0), lineweight=f(1), polygon
PRINT "not reached"
END
100 GRAPH END
RETURN 1
REM expect error Graph is not active - use GRAPH statement.
REM expect no graph
