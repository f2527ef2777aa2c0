REM A view 1e-15 wide at the edge of unit circles: the circle about (-1, 0)
REM fills the left half (blue); the one about (0.7071067811865476, ...),
REM whose centre lies 6.8e-17 beyond 1 from the origin, fills the side of
REM the straight line x + y = 9.7e-17 away from the origin (green).
GRAPH width=7.5, height=10, hscale=1e-16, vscale=1e-16, hoffset=4e-16, voffset=5e-16, nogrid, noaxes
SHAPE ellipse, center=(-1, 0), radius=1, fillcolor=(0,0,255), linecolor=(0,0,255)
SHAPE ellipse, center=(0.7071067811865476, 0.7071067811865476), radius=1, fillcolor=(0,255,0), linecolor=(0,255,0)
PRINT "plotted"
REM expect x=-1e-16 y=-3e-16 color=ff0000
REM expect x=1e-16 y=-3e-16 color=ffffff
REM expect x=-1.5e-16 y=2e-16 color=ff0000
REM expect x=-3e-16 y=3.5e-16 color=ff0000
REM expect x=1e-16 y=1.2e-16 color=00ff00
REM expect x=-1e-16 y=2.7e-16 color=00ff00
REM expect x=3e-16 y=-1e-16 color=00ff00
REM expect x=2e-16 y=-2e-16 color=ffffff
