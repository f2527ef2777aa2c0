print "in sub/q"
stop
print "not reached"
end
100 chain "s.bas"
