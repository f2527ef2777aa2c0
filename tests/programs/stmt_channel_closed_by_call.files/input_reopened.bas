// The function opens another file on the same number: its lines are not read
open "output", 1, "other.txt"
print #1, "8, 9"
close 1
dim a(5)
def f(x) = gosub 100
open "input", 1, "in.txt"
input #1, q, a(f(1)), r
print "not reached"
end
100 close 1
open "input", 1, "other.txt"
return 2
