long l1, l3
l1 = 1 : l3 = 7
def f(x) = gosub 100
q = f(1)
print l1 / l3; floatingptlength
end
100 float 12
return x + 1
