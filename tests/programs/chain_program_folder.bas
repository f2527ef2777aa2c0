// A CHAIN of the program text finds its file in the program folder however
// it is reached: from a GOSUB or a function typed at the prompt, or at a
// pause. Only a CHAIN written on the typed line finds its file as a typed RUN
// does (here the current folder). sub/s.bas and s.bas tell which was loaded.
print "chain_program_folder"
