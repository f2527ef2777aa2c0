dim a(3)
z = dim(a) + 1
print "not reached"
