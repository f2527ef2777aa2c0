print "next: v ="; v
