// Functions whose bodies call each other and PRINT, inside a PRINT that
// has text on its line and a TAB still to place
def g(n) = gosub 100
def h(n) = gosub 200
print "a"; g(2); tab(30); "b"
print "c"; tab(h(3)); "d"
open "output", 1, "n.txt"
print #1, "e"; g(1); "f"
close
open "input", 1, "n.txt"
while not eof(1, "line")
line input #1, l$
print "["; l$; "]"
wend
close
end
100 if n <= 0 then return 0
print "<"; n; ">";
x = g(n - 1)
print "/"; n
return n * 10
200 x = g(1)
return n * 4
