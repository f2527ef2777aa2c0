i = 5
if i = 5 then y = expanddatetime(0) * 2
print "not reached"
