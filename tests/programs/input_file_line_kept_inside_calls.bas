dim a(9)
def f(x) = gosub 100
def g(x) = gosub 200
def h(x) = gosub 300
def k$(x) = gosub 400
open "output", 3, "in1.txt"
print #3, "1, 2, 3"
print #3, "4, 5, 6"
close 3
open "output", 3, "in2.txt"
print #3, "77, 88"
close 3
open "input", 1, "in1.txt"
input #1, p, a(f(1)), q
print p; a(2); q
close 1
open "input", 1, "in1.txt"
open "input", 2, "in2.txt"
input #1, p, a(g(1)), q
print p; a(2); q; z
close
open "input", 1, "in1.txt"
input #1, p, a(h(1)), q
print p; a(2); q; z
close
open "random", 2, "r.dat", 8
field #2, 8 as fa$
lset fa$ = k$(1) + "Q"
print "after lset"
end
100 print "in"
return x + 1
200 input #2, z
return x + 1
300 input %"99", z
return x + 1
400 close 2 : open "random", 2, "r.dat", 4
return "ab"
