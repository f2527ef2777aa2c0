REM The remainder operator and INSTR run again and again, as a loop runs
REM them: every pass gives what the first gave (the sign of the left side,
REM fractions, * / and % taken left to right before + and -), and a
REM remainder by zero is reported on the pass that meets it.
FOR i = 1 TO 3
  a = 17 % 5 + 7 % 3 * 2 : b = -17 % 5 : c = 17 % -5 : d = 7.5 % 2 : e = 2 * 9 % 4 : f = 9 % 4 * 2
  PRINT a; b; c; d; e; f
NEXT
s$ = "abcabcneedle"
FOR i = 1 TO 2
  PRINT INSTR(s$, "needle"); INSTR(s$, "abc"); INSTR(4, s$, "abc"); INSTR(5, s$, "abc"); INSTR(s$, "e");
  PRINT INSTR(s$, "needles"); INSTR(s$, ""); INSTR(12, s$, "e"); INSTR(s$, "cn"); INSTR(s$, "x")
NEXT
FOR i = 1 TO 4
  d = 3 - i
  PRINT i % 2; 10 % d
NEXT
