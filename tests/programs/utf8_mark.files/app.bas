900 print "appended, its mark passed over"
return
