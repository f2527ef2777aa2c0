REM The crossover settings at both ends of what they accept leave the long
REM functions' results as they are: a boundary past the digits is never used.
FLOAT 100
LONG x, s, e, t
x = 1.5
s = SIN(x)
e = EXP(x)
t = ATN(x)
v = 2147483647
FOR k = 1 TO 2
  PRINT "setting"; v
  n$ = "sincrossover1" : sincrossover1 = v : GOSUB 100 : sincrossover1 = 0
  n$ = "sincrossover2" : sincrossover2 = v : GOSUB 100 : sincrossover2 = 0
  n$ = "sincrossover3" : sincrossover3 = v : GOSUB 100 : sincrossover3 = 0
  n$ = "sincrossover4" : sincrossover4 = v : GOSUB 100 : sincrossover4 = 0
  n$ = "expcrossover1" : expcrossover1 = v : GOSUB 100 : expcrossover1 = 0
  n$ = "expcrossover2" : expcrossover2 = v : GOSUB 100 : expcrossover2 = 0
  n$ = "expcrossover3" : expcrossover3 = v : GOSUB 100 : expcrossover3 = 0
  n$ = "expcrossover4" : expcrossover4 = v : GOSUB 100 : expcrossover4 = 0
  n$ = "atncrossover1" : atncrossover1 = v : GOSUB 100 : atncrossover1 = 0
  n$ = "atncrossover2" : atncrossover2 = v : GOSUB 100 : atncrossover2 = 0
  n$ = "atncrossover3" : atncrossover3 = v : GOSUB 100 : atncrossover3 = 0
  n$ = "atncrossover4" : atncrossover4 = v : GOSUB 100 : atncrossover4 = 0
  n$ = "atncrossover5" : atncrossover5 = v : GOSUB 100 : atncrossover5 = 0
  v = -2147483647
NEXT
PRINT SIN(x)
END
100 PRINT n$, SIN(x) = s, EXP(x) = e, ATN(x) = t
RETURN
