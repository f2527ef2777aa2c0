REM SORT whose subscripts or options call a function that erases the array
REM and dimensions it again: the array sorted is the one of that name as it
REM stands then (never an array that slid into its place), or an error when
REM there is none.
DIM a(4), b(4)
DEF f(x) = GOSUB 100
DEF g(x) = GOSUB 200
FOR i = 0 TO 3: b(i) = i: NEXT
SORT a, DESCENDING, COUNT=f(4)
PRINT "a"; a(0); a(1); a(2); a(3)
PRINT "b"; b(0); b(1); b(2); b(3)
SORT a, COUNT=g(4)
PRINT "not reached"
END
100 ERASE a: DIM a(4)
FOR j = 0 TO 3: a(j) = 10 + j: NEXT
RETURN x
200 ERASE a
RETURN x
