#!/bin/bash
# Runs a command that must end within a time limit: one that has not is a
# failure, not a wait without end. Its processes still running then are
# shown (what it was waiting for), asked to end (TERM) and, 30 s later,
# killed.
#
#   scripts/time_limit.sh SECONDS COMMAND [ARGUMENT...]
# Exits with the command's status, or 124 when the limit was reached.
set -u
limit=${1:?usage: time_limit.sh SECONDS COMMAND [ARGUMENT...]}; shift
# A session of its own: everything the command starts can be found and
# stopped, and nothing else.
setsid "$@" & command=$!
sleep "$limit" & timer=$!
wait -n "$command" "$timer"
if ! kill -0 "$command" 2>/dev/null; then
    kill "$timer" 2>/dev/null
    wait "$command"; exit
fi
echo "FAIL: $* did not end within $limit s; it was running:"
ps -o pid,ppid,args --forest -s "$command" | sed 's/^/    /'
kill -TERM -- -"$command" 2>/dev/null
for _ in $(seq 30); do kill -0 "$command" 2>/dev/null || break; sleep 1; done
kill -KILL -- -"$command" 2>/dev/null
wait "$command"
exit 124
