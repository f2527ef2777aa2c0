// READ and INPUT # evaluate a target's subscripts once, also when the
// target's value comes from the next DATA statement or the next line.
def nx(x) = gosub 100
dim a(5), b(5)
read a(nx(0)), a(nx(0)), a(nx(0))
data 10, 20
data 30
print "calls:"; k; " a:"; a(0); a(1); a(2); a(3); a(4)
open "output", 1, "lines.txt"
print #1, "1, 2"
print #1, ""
print #1, "3"
close 1
k = 0
open "input", 1, "lines.txt"
input #1, b(nx(0)), b(nx(0)), b(nx(0))
close 1
print "calls:"; k; " b:"; b(0); b(1); b(2); b(3); b(4)
// LINE INPUT # into an element of a string array (taken in the pre-scan too)
dim l$(3)
k = 0
open "input", 1, "lines.txt"
line input #1, l$(nx(0))
line input #1, l$(nx(0))
close 1
print "calls:"; k; " l$: ["; l$(0); "] ["; l$(1); "]"
end
100 k = k + 1
return k - 1
