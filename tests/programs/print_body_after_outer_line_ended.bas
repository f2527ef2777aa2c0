// A function body's PRINT, run after the outer PRINT has already ended its
// line (a TAB to the left of the column, an item that did not fit), starts
// from the line as it is then: column 0, not the column the outer statement
// began at. On the screen, in a file (width 20) and to a string variable,
// whose own target takes its own text.
def body(k) = gosub 500
open "output", 1, "f.txt", 20
for k = 1 to 3
ch = 0
print "LLL";
print "abcdefghijklmno"; tab(12); body(k); "|"
print "LLL";
print string$(79, "s"); body(k); "|"
ch = 1
print #1, "LLL";
print #1, "abcdefghijklmno"; tab(12); body(k); "|"
print #1, "LLL";
print #1, "sssssssssssssssssss"; body(k); "|"
next
close 1
for k = 4 to 5
s$ = "" : t$ = "unset"
print %s$, "abcdefghijklmno"; tab(12); body(k)
print "s$ [" + s$ + "]  t$ [" + t$ + "]"
next
// The file's lines, empty ones too.
open "input", 3, "f.txt"
while not eof(3, "line")
line input #3, l$
print "[" + l$ + "]"
wend
close 3
end
500 if k = 1 and ch = 0 then print tab(5); "in"
if k = 1 and ch = 1 then print #1, tab(5); "in"
if k = 2 and ch = 0 then print "a", "b"
if k = 2 and ch = 1 then print #1, "a", "b"
if k = 3 and ch = 0 then print string$(78, "x")
if k = 3 and ch = 1 then print #1, "xxxxxxxxxxxxxxxxxx"
if k = 4 then print %t$, tab(5); "in"
if k = 5 then print %t$, "a", "b"
return 7
