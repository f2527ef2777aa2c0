open "input", 1, "o.txt"
line input #1, a$
print "o.txt: "; a$
close 1
