def f$(x) = gosub 100
open "output", 1, f$(1)
print #1, "one"
close
open "input", 1, "a.txt"
line input #1, a$
print a$
close
open "input", 2, "b.txt"
line input #2, b$
print b$
end
100 open "output", 2, "b.txt"
print #2, "two"
close 2
return "a.txt"
