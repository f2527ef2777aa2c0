// The item opens another file on the number: the rest of the line does not go there
def f(x) = gosub 100
open "output", 1, "p.txt"
write #1, "abc", f(1), "def"
print "not reached"
end
100 close 1
open "output", 1, "q.txt"
return 7
