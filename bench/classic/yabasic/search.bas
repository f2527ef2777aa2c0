rem Searching and slicing a 250-character text
s$ = ""
for k = 0 to 239
s$ = s$ + chr$(97 + mod(k, 26))
next k
s$ = s$ + "needle" + "tail"
t = 0
for i = 1 to 3000000
t = t + instr(s$, "needle") + len(mid$(s$, mod(i, 200) + 1, 20)) + len(left$(s$, mod(i, 250) + 1))
next i
print t
