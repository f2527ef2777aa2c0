REM Whole-array assignments (HEXCONVERT, EXPANDDATETIME, a long number's
REM text) whose value calls a function that erases arrays: the result lands
REM in the array named, as it stands then, or an error when it is gone.
DIM z(2), y(2), x(2), h$(20), k$(20), t(9), u(9)
DEF e(n) = GOSUB 100
DEF d(n) = GOSUB 200
DEF c(n) = GOSUB 300
DEF g(n) = GOSUB 400
h$ = HEXCONVERT(LONG(e(255)))
PRINT "hex "; h$(0); "|"; k$(0); "|"
t = EXPANDDATETIME(d(0))
PRINT "date"; t(0); t(1); t(2); u(0)
h$ = LONG(c(12345)) * 2
PRINT "text "; h$(0); "|"; k$(0); "|"
h$ = HEXCONVERT(LONG(g(255)))
PRINT "not reached"
END
100 ERASE z
RETURN n
200 ERASE y
RETURN n
300 ERASE x
RETURN n
400 ERASE h$
RETURN n
