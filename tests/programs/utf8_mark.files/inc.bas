print "included, its mark passed over"
