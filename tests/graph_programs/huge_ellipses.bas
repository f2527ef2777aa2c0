REM Ellipses far larger than the view are drawn where they cross it: a
REM circle of radius 1e17 whose bottom touches the view's centre fills the
REM upper half (not a wedge from the centre), and the tip of a needle 1e17
REM long and 0.6 wide lies at (0, -2), its outline running right from there.
GRAPH width=7.5, height=10, hscale=1, vscale=1, hoffset=4, voffset=5, nogrid, noaxes
SHAPE ellipse, center=(0, 1e17), radius=1e17, fillcolor=(0,0,255), linecolor=(0,0,255)
SHAPE ellipse, center=(1e17, -2), hradius=1e17, vradius=0.3, linecolor=(255,0,0), lineweight=3
PRINT "plotted"
REM expect x=-3 y=0.15 color=ff0000
REM expect x=3 y=0.15 color=ff0000
REM expect x=3.2 y=4.5 color=ff0000
REM expect x=-3.2 y=4.5 color=ff0000
REM expect x=-3 y=-0.15 color=ffffff
REM expect x=3 y=-0.15 color=ffffff
REM expect x=0.5 y=-2 color=0000ff
REM expect x=3.2 y=-2 color=0000ff
REM expect x=-0.5 y=-2 color=ffffff
REM expect x=2 y=-2.3 color=ffffff
