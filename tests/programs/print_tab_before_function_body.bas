// A TAB still to place (to the right, or to the left of the text, which ends
// the line) when the next item calls a function whose body prints: to no
// channel (its PRINT is passed over), the screen, another file or the file
// the outer PRINT # writes. The item after it lands at the TAB's column.
printformat$$ = "%g"
def body(n) = gosub 500
open "output", 1, "one.txt"
open "output", 2, "two.txt"
for c = -1 to 2
print "body to"; c
print tab(12); body(c); "|"
print "abcdefghijklmno"; tab(12); body(c); "|"
print #2, tab(12); body(c); "|"
print #2, "abcdefghijklmno"; tab(12); body(c); "|"
next
close
for k = 1 to 2
print "file"; k
open "input", 1, "one.txt"
if k = 2 then close 1 : open "input", 1, "two.txt"
while not eof(1, "line")
line input #1, l$
print "["; l$; "]"
wend
close
next
end
500 if n = 0 then print "in"
if n > 0 then print #n, "in"
return 3
