stop
print "paused statement"
print "next statement"
