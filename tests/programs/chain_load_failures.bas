// A CHAIN whose program cannot be loaded ends the run as an error does: the
// files are written out and closed, and the pause it was stepped from is over.
// The name comes from target.txt; the console session (.cmd) tries each kind
// of file that cannot be loaded, reached from the program, from a line typed
// at the pause, and typed at the prompt.
open "input", 2, "target.txt"
line input #2, t$
close 2
open "output", 1, "o.txt"
print #1, "written before chain "; t$
stop
chain t$
print "not reached"
end
100 chain t$
