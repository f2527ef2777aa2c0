REM A program started by SPAWN gets the signals' default actions, as from a
REM shell: a pipeline's writer ends when its reader has gone, a write past
REM the file-size limit ends the writer
SPAWN "./statuses.sh"
REM waits up to 60 seconds for the statuses
r = -1: k = 0
WHILE r <> 0 AND k < 600
r = OPEN("input", 1, "statuses.txt")
IF r <> 0 THEN DELAY 100
k = k + 1
WEND
IF r <> 0 THEN PRINT "no statuses": END
WHILE EOF(1) = 0
LINE INPUT #1, a$
PRINT a$
WEND
CLOSE 1
