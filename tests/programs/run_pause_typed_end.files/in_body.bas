def f(x) = gosub 500
print "A"
z = f(1)
print "Z"; z
end
500 stop
print "in body"
return 7
