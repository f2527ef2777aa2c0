// INPUT # whose variable's subscript runs a function that closes the file
open "output", 1, "in.txt"
print #1, "1, 2, 3"
close 1
dim a(5)
def f(x) = gosub 100
open "input", 1, "in.txt"
input #1, q, a(f(1)), r
print "not reached"
end
100 close 1
return 2
