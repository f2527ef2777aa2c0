REM A program file, and the files it includes, appends, chains to and
REM reads, that start with a UTF-8 byte-order mark (as some editors write):
REM the mark is passed over at a file's first byte and kept elsewhere.
print "main, its mark passed over"
include "inc.bas"
gosub 900
open "input", 1, "numbers.txt"
input #1, a, b
print a + b
close 1
open "input", 1, "lines.txt"
line input #1, a$
print a$; len(a$)
line input #1, a$
print len(a$); asc(a$)
close 1
open "input", 1, "lines.txt"
print eof(1)
input #1, a$
print a$; len(a$)
close 1
append "app.bas"
chain "chained.bas"
