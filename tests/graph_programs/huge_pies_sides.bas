REM Pies of more than half a turn of circles 2^58 wide whose straight sides
REM cross the view. Blue: the circle's rightmost point is the view's centre
REM and the pie ends there, so its last side runs left along y = 0 and its
REM curve up and down x = 0: it fills the lower left quarter only. Green:
REM drawn clockwise, a pie whose side runs along y = 0 half its radius from
REM its centre, the curve far away: it fills the upper half.
GRAPH width=7.5, height=10, hscale=1, vscale=1, hoffset=4, voffset=5, nogrid, noaxes
p = 3.141592653589793 : r = 2^57
SHAPE pie, center=(-r, 0), radius=r, startangle=2*p-4, endangle=0, fillcolor=(0,0,255), linecolor=(0,0,255)
SHAPE pie, center=(-r/2, 0), radius=r, startangle=4, endangle=0, direction=reverse, fillcolor=(0,255,0), linecolor=(0,255,0)
PRINT "plotted"
REM expect x=-1 y=-1 color=ff0000
REM expect x=-3 y=-4 color=ff0000
REM expect x=1 y=-1 color=ffffff
REM expect x=3 y=-4 color=ffffff
REM expect x=-1 y=1 color=00ff00
REM expect x=1 y=1 color=00ff00
REM expect x=3 y=4 color=00ff00
REM expect x=-3 y=4 color=00ff00
