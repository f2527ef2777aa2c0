10 REM Searching and slicing a 250-character text
20 S$ = ""
30 FOR K = 0 TO 239
40 S$ = S$ + CHR$(97 + (K % 26))
50 NEXT
60 S$ = S$ + "needle" + "tail"
70 T = 0
80 FOR I = 1 TO 3000000
90 T = T + INSTR(S$, "needle") + LEN(MID$(S$, (I % 200) + 1, 20)) + LEN(LEFT$(S$, (I % 250) + 1))
100 NEXT
110 PRINT T
120 END
