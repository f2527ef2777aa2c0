data 1
for i = 1 to 2
  read   q
next
