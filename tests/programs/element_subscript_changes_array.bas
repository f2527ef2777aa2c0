REM An element whose own subscript calls a function that erases its array
REM and dimensions it again: the element is that of the array named, as it
REM stands once the subscripts are read, never of an array that slid into
REM its place.
DIM a(5), b(5)
DEF f(x) = GOSUB 100
DEF g(x) = GOSUB 200
b(2) = 3
x = a(f(1))
PRINT "read"; x
ERASE a, b
DIM a(5), b(5)
a(f(1)) = 5
PRINT "stored"; a(2); b(2)
FOR i = 1 TO 3
  a(f(1)) = a(f(1)) + i
NEXT
PRINT "loop"; a(2); b(2)
y = a(g(1))
PRINT "not reached"
END
100 ERASE a: DIM a(10)
RETURN 2
200 ERASE a
RETURN 1
