data 1
x = 0
read x, y
