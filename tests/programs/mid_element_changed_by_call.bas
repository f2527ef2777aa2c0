REM The MID$ statement whose start, length or text calls a function that
REM erases the target's array and dimensions it again: the text changed is
REM that of the element as the array stands then, or an error when the
REM array no longer has it.
DIM a$(400), b$(400)
DEF f(x) = GOSUB 100
DEF g(x) = GOSUB 200
a$(300) = "abcdef"
b$(300) = "uvwxyz"
MID$(a$(300), f(1)) = "XY"
PRINT a$(300); " "; b$(300)
MID$(a$(300), 2, 2) = "Q" + CHR$(64 + f(2))
PRINT a$(300); " "; b$(300)
MID$(a$(300), g(1)) = "XY"
PRINT "not reached"
END
100 ERASE a$: DIM a$(400)
a$(300) = "ghijkl"
RETURN 2
200 ERASE a$: DIM a$(3)
RETURN 1
