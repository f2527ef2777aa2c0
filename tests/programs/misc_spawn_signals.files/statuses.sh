#!/bin/bash
# How signals reach what it starts: the writer of a pipe whose reader has
# gone (SIGPIPE), a write past the file-size limit (SIGXFSZ), and a loop that
# only the pipe's end stops. The statuses go to statuses.txt, whole.
yes | head -n 1 >/dev/null
pipe=${PIPESTATUS[0]}
(ulimit -f 1; head -c 4096 /dev/zero >big.bin)
limit=$?
timeout 20 bash -c 'while :; do echo x; done | head -n 1 >/dev/null' 2>/dev/null
loop=$?
printf 'pipe writer %s\nfile-size limit %s\nloop into a closed pipe %s\n' "$pipe" "$limit" "$loop" >statuses.tmp
mv statuses.tmp statuses.txt
