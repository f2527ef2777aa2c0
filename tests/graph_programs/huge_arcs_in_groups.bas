REM Arcs of circles 2^58 wide inside path groups join the group's figure
REM as arcs of a normal size do: the group runs from its line to the arc's
REM start, along the arc's part in the view, and on from its end, so the
REM figure closes and fills. Below the view's centre: a line under it, then
REM an arc over the bottom of the circle above (blue, between y = -3 and
REM the arc at y = 0). Above it, turned the other way: a line over it, then
REM the arc over the top of the circle below drawn clockwise (green). At the
REM bottom: an arc of the circle on the left that comes up along x = 0 and
REM ends at (0, -4), on the view, then a line right from there (yellow).
GRAPH width=7.5, height=10, hscale=1, vscale=1, hoffset=4, voffset=5, nogrid, noaxes
p = 3.141592653589793 : r = 2^57
SHAPE linecolor=(255,0,0), lineweight=2
SHAPE beginpath
SHAPE line, linestart=(2, -3), lineend=(-2, -3)
SHAPE arc, center=(0, r), radius=r, startangle=1.5*p-0.5, endangle=1.5*p+0.5
SHAPE endpath
SHAPE fillcolor=(0,0,255), strokefill
SHAPE beginpath
SHAPE line, linestart=(2, 3), lineend=(-2, 3)
SHAPE arc, center=(0, -r), radius=r, startangle=0.5*p+0.5, endangle=0.5*p-0.5, direction=reverse
SHAPE endpath
SHAPE fillcolor=(0,255,0), strokefill
SHAPE direction=normal
SHAPE beginpath
SHAPE arc, center=(-r, -4), radius=r, startangle=2*p-0.5, endangle=0
SHAPE line, linestart=(0, -4), lineend=(3, -4)
SHAPE endpath
SHAPE fillcolor=(255,255,0), strokefill
PRINT "plotted"
REM expect x=-1 y=-1.5 color=ff0000
REM expect x=-3 y=-1.5 color=ff0000
REM expect x=3 y=-1.5 color=ff0000
REM expect x=-1 y=1.5 color=00ff00
REM expect x=-3 y=1.5 color=00ff00
REM expect x=3 y=1.5 color=00ff00
REM expect x=-3 y=-3.5 color=ffffff
REM expect x=-3 y=3.5 color=ffffff
REM expect x=1.5 y=-4.5 color=00ffff
REM expect x=-0.3 y=-4.5 color=ffffff
REM expect x=3.3 y=-4.5 color=ffffff
REM expect x=1.5 y=-3.8 color=ffffff
