REM A pie of a circle 2^58 wide inside a path group joins the group's
REM figure as a pie of a normal size does: the group's line from (3, -4) to
REM (1, -4) goes on to the pie's start far up on the left, the pie (its
REM curve along y = 0) returns there, and closing the figure comes back
REM down to (3, -4): a thin band between the two lines to the start, and
REM the upper half for the pie.
GRAPH width=7.5, height=10, hscale=1, vscale=1, hoffset=4, voffset=5, nogrid, noaxes
p = 3.141592653589793 : r = 2^57
SHAPE linecolor=(0,0,255), lineweight=1
SHAPE beginpath
SHAPE line, linestart=(3, -4), lineend=(1, -4)
SHAPE pie, center=(0, r), radius=r, startangle=1.5*p-0.5, endangle=1.5*p+0.5
SHAPE endpath
SHAPE fillcolor=(0,0,255), strokefill
PRINT "plotted"
REM expect x=-3 y=-2.7 color=ff0000
REM expect x=-3 y=-2 color=ffffff
REM expect x=-3 y=-3.3 color=ffffff
REM expect x=0 y=1 color=ff0000
REM expect x=0 y=-1 color=ffffff
