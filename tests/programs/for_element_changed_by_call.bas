REM FOR with an array element as control variable, whose limit calls a
REM function that erases the array and dimensions arrays again: the loop
REM counts in the element of the array named as it stands, never in an array
REM that took its place, and stops with an error when it no longer has it.
DIM a(5)
DEF f(x) = GOSUB 100
DEF g(x) = GOSUB 200
FOR a(1) = 1 TO f(3)
  PRINT a(1); z(1)
NEXT
FOR a(4) = 1 TO g(3)
  PRINT "not reached"
NEXT
END
100 ERASE a: DIM z(5): DIM a(5)
RETURN x
200 ERASE a: DIM a(2)
RETURN x
