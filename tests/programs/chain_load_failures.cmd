open "output", 2, "target.txt" : print #2, "nofile.bas" : close 2
run chain_load_failures.bas

print "idle after the program's chain of nofile.bas"
run check.bas
run chain_load_failures.bas
chain "nofile.bas"
print "idle after a typed chain of nofile.bas at the pause"
run check.bas
run chain_load_failures.bas
gosub 100

print "idle after gosub 100 of nofile.bas at the pause"
run check.bas
open "output", 1, "o.txt" : print #1, "typed before chain nofile.bas" : chain "nofile.bas"
print "idle after the typed chain of nofile.bas"
run check.bas
open "output", 2, "target.txt" : print #2, "adir" : close 2
run chain_load_failures.bas

print "idle after the program's chain of adir"
run check.bas
run chain_load_failures.bas
chain "adir"
print "idle after a typed chain of adir at the pause"
run check.bas
run chain_load_failures.bas
gosub 100

print "idle after gosub 100 of adir at the pause"
run check.bas
open "output", 1, "o.txt" : print #1, "typed before chain adir" : chain "adir"
print "idle after the typed chain of adir"
run check.bas
open "output", 2, "target.txt" : print #2, "big.bas" : close 2
open "output", 3, "big.bas" : for i = 1 to 1000 : print #3, "rem "; space$(70) : next : close 3
run chain_load_failures.bas

print "idle after the program's chain of big.bas"
run check.bas
run chain_load_failures.bas
chain "big.bas"
print "idle after a typed chain of big.bas at the pause"
run check.bas
run chain_load_failures.bas
gosub 100

print "idle after gosub 100 of big.bas at the pause"
run check.bas
open "output", 1, "o.txt" : print #1, "typed before chain big.bas" : chain "big.bas"
print "idle after the typed chain of big.bas"
run check.bas
open "output", 2, "target.txt" : print #2, "bad.bas" : close 2
run chain_load_failures.bas

print "idle after the program's chain of bad.bas"
run check.bas
run chain_load_failures.bas
chain "bad.bas"
print "idle after a typed chain of bad.bas at the pause"
run check.bas
run chain_load_failures.bas
gosub 100

print "idle after gosub 100 of bad.bas at the pause"
run check.bas
open "output", 1, "o.txt" : print #1, "typed before chain bad.bas" : chain "bad.bas"
print "idle after the typed chain of bad.bas"
run check.bas


