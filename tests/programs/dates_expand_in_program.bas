REM A whole array takes the expanded date in a program as at the prompt
dim t(9), n(9)
t = expanddatetime(86400 * 365 + 3661)
for i = 0 to 8
print t(i);
next
print
n = expanddatetime()
print n(0) >= 2024; n(1) >= 1 and n(1) <= 12; n(8)
if 0 then t = expanddatetime(0)
print t(0)
t = expanddatetime(0)
print t(0); t(1); t(2)
dim u(8)
u = expanddatetime(0)
