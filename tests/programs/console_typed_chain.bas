v = 3
stop
print "paused statement"
