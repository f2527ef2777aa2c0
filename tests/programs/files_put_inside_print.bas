REM A PUT run by a function inside a PRINT # to the same RANDOM file writes
REM the record as the statements one after the other would: the text printed
REM so far closed with blanks, never a zero byte or a half-built line.
def f(n) = gosub 100
open "random", 1, "r1.dat", 20
print #1, "ab"; f(2)
print #1, "cd";
put #1, 1
print #1, "xy";
print #1, "ab"; f(3)
print #1, "zz"
put #1, 4
close
open "input binary", 2, "r1.dat", 80
line input #2, a$
close
for i = 1 to len(a$)
c = asc(mid$(a$, i, 1))
if c < 32 then print "<"; c; ">";
if c >= 32 then print mid$(a$, i, 1);
if mod(i, 20) = 0 then print "|"
next
end
100 put #1, n
return 7
