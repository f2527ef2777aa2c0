REM Lines whose ends lie far beyond the view are drawn where they cross it:
REM a plotted diagonal with ends at 1e300 and a line shape with ends at the
REM largest numbers run corner to corner, not along the vertical axis.
GRAPH width=7.5, height=10, hscale=1, vscale=1, hoffset=4, voffset=5, nogrid, noaxes
PLOT color=(255,0,0), lineweight=3
PLOT x=-1e300, y=-1e300
PLOT x=1e300, y=1e300
SHAPE line, linestart=(-1e308, 1e308), lineend=(1e308, -1e308), linecolor=(0,0,255), lineweight=3
PRINT "plotted"
REM expect x=2 y=2 color=0000ff
REM expect x=-3 y=-3 color=0000ff
REM expect x=1 y=1 color=0000ff
REM expect x=2.5 y=-2.5 color=ff0000
REM expect x=-2 y=2 color=ff0000
REM expect x=0 y=2.5 color=ffffff
REM expect x=0 y=-2.5 color=ffffff
REM expect x=2 y=1.5 color=ffffff
