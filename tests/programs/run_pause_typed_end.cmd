run run_pause_typed_end.bas
end
print "after end"
run run_pause_typed_end.bas
if 1 then end


print "after if"
run run_pause_typed_end.bas
goto 100


print "after goto"
run run_pause_typed_end.bas
gosub 100


print "after gosub"
run run_pause_typed_end.bas
q = g(1)



print "after call"
run in_body.bas
end
print "after end in body"

