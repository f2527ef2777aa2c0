print "chained, its mark passed over"
