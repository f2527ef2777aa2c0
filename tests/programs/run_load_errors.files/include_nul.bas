print "before"
include "nul.bas"
print "after"
