rem Run and loaded by error_one_report.cmd, whose statements each make one
rem mistake: every mistake gives exactly one ERROR line. This program's
rem pre-scan meets the WEND, and the run it stops adds no message of its own.
print "never runs"
wend
