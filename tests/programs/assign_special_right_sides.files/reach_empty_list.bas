x = expanddatetime()
print "not reached"
