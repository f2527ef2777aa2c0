// A statement run by a function in the middle of another statement's items
// (PRINT, WRITE, PRINT USING, PRINT to a string, INPUT %) works with its own
// channel, line, format and source, and leaves the outer statement's as they were.
def f(x) = gosub 100
def g(x) = gosub 200
def h(x) = gosub 300
def d(x) = gosub 400
def k(x) = gosub 500
dim a(4)
open "output", 3, "data3.txt"
print #3, "41"
close 3
open "input", 3, "data3.txt"
open "output", 1, "out1.txt"
open "output", 2, "out2.txt"
u = 5
print "total:"; 5; f(1)
print #1, "file:"; 6; f(2)
write #1, "a", 5, f(1), "z"
v1 = 1.5 : v2 = 2.25
print using "##.##"; v1; f(2); v2
print %s1$, "A:"; u; g(1); "Z"
print "s1$ = ["; s1$; "]"
print "A:"; 5; h(1); "Z"; w
print #1, "dbg:"; d(1); "end"
print "left open";
print " and"; f(1); "closed"
input %"1, 2, 3"; p, a(k(1)), q
print p; a(2); q; zz
close
for n = 1 to 2
  open "input", 1, "out" + str$(n) + ".txt"
  while not eof(1, "line")
    line input #1, l$
    print "out"; n; ": ["; l$; "]"
  wend
  close 1
next
end
100 print "inside f"
return 7
200 print #2, "inside g"
return 8
300 input #3, w
return 9
400 ?? u
return 10
500 input %"9"; zz
return 2
