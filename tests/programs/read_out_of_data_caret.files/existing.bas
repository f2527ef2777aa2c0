k = 5
read k
