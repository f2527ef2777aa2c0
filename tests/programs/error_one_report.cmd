open "output", 1, "f1.txt"
print "a" * 2
print 2 * "a"
print "a" ^ 2
print "a" - 1
print 1 + "a"
print "1e5000000" * longpi
print "0x12" * 1
print 1 = "abc"
print 1 < "1e5000000"
print -"a"
long a
a = a * "x"
print a ^ "1e5000000"
a = "abc"
x = "1e5000000" / 2
print sin("a")
print short("x")
print hex$(5, "a")
print hex$("zz")
print left$("abc", "x")
print chr$("a")
print root("a", 2)
print str$("a")
print makedatetime("a", 1, 2026)
print tab("a"); 1
print space$("1e5000000")
print len(5)
print sin(1, 2)
print #1 "x"
print #1 using "#"; 5
print #9, "x"
print #"a", 1
print #1, "a" * 2
write #1, "a" * 2
close 9
close #1
print eof("a")
print eof(9)
open "output", "a", "f.txt"
open "zz", 2, "f2.txt"
dim q("a")
dim q3(2) : print q3("1e5000000")
while "1e5000000" * 1 : wend
on "a" goto 10
print accccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
print #1, accccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
s$ = ""
print %s$; accccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
write accccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
? accccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
print using accccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc; 1
x = accccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
input b
1,2
abc
1e5000000
5
print b
run error_one_report.bas
load error_one_report.bas
run

