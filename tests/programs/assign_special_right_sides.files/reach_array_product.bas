dim t(9)
t = expanddatetime(0) * 2
print "not reached"
