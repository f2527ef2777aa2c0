REM Arcs and a chord 1e20 and 1e300 wide and 2 high about the view's centre,
REM turned. Within the view the arc from 80 to 100 degrees is the line
REM v = 1 across the turned axis: turned by 30 degrees it is the line through
REM (-0.5, 0.866) at 30 degrees (red), turned by 90 degrees (1e300 wide) the
REM line x = -1 (green). The chord from 60 to 120 degrees turned by 210
REM degrees is the thin band 0.866 <= v <= 1 (blue) below the centre on the
REM right, not a band through the centre.
GRAPH width=4, height=4, hscale=1, vscale=1, hoffset=2, voffset=2, noborder, nogrid, noaxes
DEGREES
SHAPE arc, center=(0, 0), hradius=1e20, vradius=1, startangle=80, endangle=100, rotate=30, linecolor=(255,0,0), lineweight=3
SHAPE arc, center=(0, 0), hradius=1e300, vradius=1, startangle=80, endangle=100, rotate=90, linecolor=(0,255,0), lineweight=3
SHAPE chord, center=(0, 0), hradius=1e20, vradius=1, startangle=60, endangle=120, rotate=210, linecolor=(0,0,255), fillcolor=(0,0,255), lineweight=1
PRINT "plotted"
REM expect x=-0.5 y=0.8660254 color=0000ff
REM expect x=0.3660254 y=1.3660254 color=0000ff
REM expect x=-1.3660254 y=0.3660254 color=0000ff
REM expect x=-0.4 y=0.6928203 color=ffffff
REM expect x=-0.6 y=1.0392305 color=ffffff
REM expect x=-1 y=0.5 color=00ff00
REM expect x=-1 y=-0.5 color=00ff00
REM expect x=-0.8 y=-1 color=ffffff
REM expect x=-1.2 y=-1 color=ffffff
REM expect x=0.4665 y=-0.8080 color=ff0000
REM expect x=-0.2263 y=-1.2080 color=ff0000
REM expect x=0.25 y=-0.4330127 color=ffffff
REM expect x=0.6 y=-1.2 color=ffffff
REM expect x=0 y=0 color=ffffff
REM expect x=1 y=0 color=ffffff
