// What the files hold after the refusals
n$ = "p.txt" : gosub 100
n$ = "q.txt" : gosub 100
n$ = "r2.dat" : gosub 100
end
100 open "input", 1, n$
print n$; ":";
while not eof(1, "line")
  line input #1, l$
  print " ["; l$; "]";
wend
print
close 1
return
