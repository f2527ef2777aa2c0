for i = 1 to 10 : u$ = mid$("abc", 5) + "!" : next : print u$
for i = 1 to 3 : v$ = mid$(t$, 2) + "x" + left$(t$, 1) : next : print v$; len(v$)
