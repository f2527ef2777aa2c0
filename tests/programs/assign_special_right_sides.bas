// The EXPANDDATETIME and DIM forms stand alone on the right side; followed by
// more of an expression they are ordinary operands, which a branch that never
// runs passes over (the programs in the .files folder reach them).
dim a(3), t(9), d(6)
i = 1
if i = 5 then y = expanddatetime(0) * 2
if i = 5 then y$ = expanddatetime(0) + "x"
if 0 then z = dim(a) + 1
if 0 then t = expanddatetime(0) * 2 : x = expanddatetime()
if 0 then t = expanddatetime(0) else print "else runs"
if 1 then t = expanddatetime(86400) else print "never"
d = dim(a) // sizes of a
print t(0); t(1); t(2); d(0); d(1)
print "ran"
