print "loaded ./s.bas"
