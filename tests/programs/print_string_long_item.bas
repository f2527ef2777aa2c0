// PRINT % with one item longer than a string holds: the target takes its
// first 255 characters (a whole string array, a long number of 300 digits);
// an item that does not fit behind earlier text ends the target there.
dim a$(4)
for i = 0 to 3
a$(i) = string$(100, chr$(65 + i))
next
print %s$; a$
print len(s$); left$(s$, 3); mid$(s$, 99, 4); right$(s$, 3)
long x
integer
x = 1
for i = 1 to 299: x = x * 10: next
x = x + 7
print %t$; x
print len(t$); left$(t$, 5); right$(t$, 5)
print %u$; "ab"; a$
print len(u$); u$
