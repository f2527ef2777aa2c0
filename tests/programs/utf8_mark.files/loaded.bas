print "loaded, its mark passed over"
