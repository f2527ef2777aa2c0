REM Statements in a function body that runs inside PRINT #, WRITE # or
REM PRINT # USING on the same RANDOM file work on its record one after the
REM other, as they would alone, starting from the record as the outer
REM statement has built it; the outer statement takes its own record back
REM once, when the body ends, and PUT 7 to 12 store what it built.
def g(n) = gosub 100
def p(n) = gosub 200
open "random", 1, "r.dat", 20
field #1, 20 as k$
for r = 1 to 6 : lset k$ = "rec" + str$(r) : put #1, r : next
print "-- GET and INPUT # in the body"
print #1, "ab"; g(2) : put #1, 7
write #1, "ab", g(3) : put #1, 8
print #1, using "##.#"; 1.5; g(4) : put #1, 9
print "-- PRINT # and PUT in the body"
print #1, "ab"; p(1) : put #1, 10
write #1, "cd", p(2) : put #1, 11
print #1, using "##.#"; 2.5; p(3) : put #1, 12
print "-- the file"
for r = 1 to 12 : get #1, r : print r; ":"; k$; "|" : next
close
end
100 get #1, n : print "G:"; k$; "|"
input #1, z$ : print "I:"; z$
return 7
200 print #1, "zz"; : put #1, n
print "P:"; k$; "|"
return 8
