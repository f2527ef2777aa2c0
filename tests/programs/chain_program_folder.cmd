run "sub/p.bas"
gosub 100
run "sub/p.bas"
print f(1)
run "sub/p.bas"
chain "s.bas"
run "sub/q.bas"
gosub 100



