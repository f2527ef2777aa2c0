// LINE INPUT # whose target's subscript closes every file
dim s$(3)
def f(x) = gosub 100
open "input", 1, "in.txt"
line input #1, s$(f(1))
print "not reached"
end
100 close
return 1
