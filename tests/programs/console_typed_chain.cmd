v = 7
chain "next.bas", "keepdata"
chain "next.bas" : print "not reached"
chain "missing.bas"
append "next.bas"
include "next.bas"
run console_typed_chain.bas
chain "next.bas", "keepdata"

print "typed after the chain"

