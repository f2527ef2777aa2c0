10 REM Searching and slicing a 250-character text
20 S$ = ""
30 FOR K = 0 TO 239
40 S$ = S$ + CHR$(97 + (K MOD 26))
50 NEXT
60 S$ = S$ + "needle" + "tail"
70 T = 0
80 FOR I = 1 TO 3000000
90 T = T + INSTR(S$, "needle") + LEN(MID$(S$, (I MOD 200) + 1, 20)) + LEN(LEFT$(S$, (I MOD 250) + 1))
100 NEXT
110 PROCresult(STR$(T))
120 END
9000 DEF PROCresult(R$)
9010 LOCAL F%, K%
9020 F% = OPENUP("result.txt")
9030 IF F% = 0 THEN F% = OPENOUT("result.txt") ELSE PTR#F% = EXT#F%
9040 FOR K% = 1 TO LEN(R$): BPUT#F%, ASC(MID$(R$, K%, 1)): NEXT
9050 BPUT#F%, 10
9060 CLOSE#F%
9070 ENDPROC
