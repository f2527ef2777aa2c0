REM Arcs and pies of circles 2^58 wide that touch the view's centre: a pie
REM of the bottom's turn of the circle above fills the upper half (blue), a
REM pie of more than half a turn over the top of the circle below fills the
REM lower half (yellow), one that leaves the top out draws nothing (no
REM green), an arc over the rightmost point of the circle on the left runs
REM up x = 0 (red), and an arc of the circle on the right that leaves its
REM leftmost point out draws nothing there (no green).
GRAPH width=7.5, height=10, hscale=1, vscale=1, hoffset=4, voffset=5, nogrid, noaxes
p = 3.141592653589793 : r = 2^57
SHAPE pie, center=(0, r), radius=r, startangle=1.5*p-0.5, endangle=1.5*p+0.5, fillcolor=(0,0,255), linecolor=(0,0,255)
SHAPE pie, center=(0, -r), radius=r, startangle=0.5*p-2, endangle=0.5*p+2, fillcolor=(255,255,0), linecolor=(255,255,0)
SHAPE pie, center=(0, -r), radius=r, startangle=0.5*p+0.3, endangle=0.5*p-0.3, fillcolor=(0,255,0), linecolor=(0,255,0)
SHAPE arc, center=(-r, 0), radius=r, startangle=2*p-0.1, endangle=0.1, linecolor=(255,0,0), lineweight=3
SHAPE arc, center=(r, 0), radius=r, startangle=p+0.1, endangle=p-0.1, linecolor=(0,255,0), lineweight=3
PRINT "plotted"
REM expect x=1 y=0.2 color=ff0000
REM expect x=-2 y=3 color=ff0000
REM expect x=1 y=-0.2 color=00ffff
REM expect x=-2 y=-3 color=00ffff
REM expect x=0 y=2 color=0000ff
REM expect x=0 y=-3 color=0000ff
