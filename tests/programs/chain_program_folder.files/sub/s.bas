print "loaded sub/s.bas"
