// Parenthesised groups run pass after pass (from memory after the first):
// at the top level of assignments and conditions, nested, in the lists of
// calls and elements; groups of strings; the temporary strings the groups'
// literals take (PRINTALL memory shows the peak of the first two passes,
// then of the third alone, run from memory); a division by zero inside a
// group on a later pass.
DIM a(6), b(3, 3)
s$ = "abcdefghijklmnopqrstuvwxyz"
t = 0: e = 0
FOR i = 1 TO 3
  t = t + (i % 7) + 1
  u = ((i + 1) * (i - 1)) / 2 - (3 - (i * 2))
  v = (i > 1) + (i = 3) * 2
  w = LEN(MID$(s$, (i % 5) + 1, 3)) + LEN(LEFT$(s$, ((i % 4) + 1) * 2)) + INSTR(s$, MID$(s$, (i * 3), 2))
  a((i % 3) + 1) = (i * 10) + 1
  b((i - 1), ((i + 1) % 3)) = a((i % 3) + 1) - (i)
  x = ABS((i - 5) * 2) + INT((i / 2))
  IF ((i % 2) = 0) THEN e = e + 1
  PRINT t; u; v; w; a((i % 3) + 1); b((i - 1), ((i + 1) % 3)); x; e
NEXT
FOR i = 1 TO 3
  c$ = (MID$(s$, i, 2) + "-") + ("" + CHR$(64 + i))
  n = LEN((c$ + s$)) + LEN((MID$(s$, (i), 4))) + (5)
  PRINT c$; n
NEXT
FOR i = 1 TO 3
  y = 1 + (i % 123456789)
  IF i > 1 THEN PRINTALL memory
NEXT
FOR i = 1 TO 3
  y = ABS((i % 98765432) - 1) + LEN(LEFT$(s$, (i % 1234567) + 1))
  IF i > 1 THEN PRINTALL memory
NEXT
FOR i = 1 TO 3
  a((i % 7654321) + 1) = (i + 12345678) - 12345678
  IF i > 1 THEN PRINTALL memory
NEXT
z = 3: q = 0
FOR i = 1 TO 4
  z = z - 1
  q = 10 + ((6 / z) * 2)
  PRINT q
NEXT
