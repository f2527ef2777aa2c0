run utf8_mark.bas
load loaded.bas
run
list

