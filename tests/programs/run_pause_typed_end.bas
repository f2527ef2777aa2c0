def g(x) = gosub 600
print "A"
stop
print "B"
print "C"
end
600 print "G"
end
return 1
100 print "L100"
