REM SWAP whose second item's subscript calls a function that erases the
REM first item's array and dimensions it again: the first element is that of
REM the array as it stands then, or an error when it no longer has it.
DIM o(400, 2), p(5)
DEF f(x) = GOSUB 100
DEF g(x) = GOSUB 200
o(300, 0) = 1
o(0, 1) = 2
SWAP o(300, 0), o(f(1), 1)
PRINT "swapped"; o(300, 0); o(1, 1); o(0, 1)
SWAP o(300, 0), o(g(1), 1)
PRINT "not reached"
END
100 ERASE o: DIM o(400, 2)
o(300, 0) = 7: o(1, 1) = 8
RETURN 1
200 ERASE o: DIM o(3, 2)
RETURN 1
