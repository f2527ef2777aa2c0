// PUT whose record number reopens the file: the record is not written to the new one
def f(x) = gosub 100
open "random", 1, "r1.dat", 10
print #1, "record"
put #1, f(1)
print "not reached"
end
100 close 1
open "random", 1, "r2.dat", 10
return 1
