dim a(3)
read a(1)
