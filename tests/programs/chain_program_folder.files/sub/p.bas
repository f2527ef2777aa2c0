def f(x) = gosub 200
print "in sub/p"
end
100 chain "s.bas"
200 chain "s.bas"
return 1
