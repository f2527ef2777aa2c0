y$ = expanddatetime(0) + "x"
print "not reached"
