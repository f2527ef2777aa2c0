// PRINT # whose item closes the channel: the items after it are not lost silently
def f(x) = gosub 100
open "output", 1, "p.txt"
print #1, "abc"; f(1); "def"
print "not reached"
end
100 close 1
return 7
