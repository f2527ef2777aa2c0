REM Lines whose ends differ hugely in size are drawn on their true line:
REM y = 3x / 7 through the centre from ends near 2^100 and 2^200 (green),
REM and 4 above it from ends near 2^52 and 2^100 (red).
GRAPH width=7.5, height=10, hscale=1, vscale=1, hoffset=4, voffset=5, nogrid, noaxes
SHAPE line, linestart=(-7*2^100, -3*2^100), lineend=(7*2^200, 3*2^200), linecolor=(0,255,0), lineweight=3
SHAPE line, linestart=(7*2^52, 3*2^52+4), lineend=(-7*2^100, -3*2^100), linecolor=(255,0,0), lineweight=3
PRINT "plotted"
REM expect x=2.8 y=1.2 color=00ff00
REM expect x=-3.5 y=-1.5 color=00ff00
REM expect x=0 y=0 color=00ff00
REM expect x=0.7 y=4.3 color=0000ff
REM expect x=-3.5 y=2.5 color=0000ff
REM expect x=0 y=1.3 color=ffffff
REM expect x=0 y=-1.7 color=ffffff
