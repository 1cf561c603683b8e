# Shared by the end-to-end scripts that hear the program through JACK
# (sourced after stage.sh, not run): jack_midi_dump listening as "dump:input",
# what it has heard, and where the program's window is.

start_monitor() {
    jack_midi_dump dump >"$work/dump.log" 2>&1 & pids+=($!)
    wait_for 10 sh -c 'jack_lsp | grep -q "^dump:input"' || { echo "jack_midi_dump did not start"; exit 1; }
}

# The MIDI bytes jack_midi_dump has printed, one message a line ("9d 3c 64").
dumped() { sed -n 's/^ *[0-9]*: \(\([0-9a-f][0-9a-f] \?\)*\).*/\1/p' "$work/dump.log" | sed 's/ *$//'; }
mark() { dumped | wc -l; }
since() { dumped | tail -n +$(($1 + 1)); }
wait_for_count() { local from=$1 count=$2; wait_for 5 sh -c "[ \$( (sed -n 's/^ *[0-9]*: //p' '$work/dump.log') | tail -n +$((from + 1)) | wc -l) -ge $count ]"; }

# expect_messages WHAT FROM EXPECTED: exactly the EXPECTED lines were heard
# since mark FROM.
expect_messages() {
    local what=$1 from=$2 expected=$3
    wait_for_count "$from" "$(printf '%s\n' "$expected" | wc -l)"
    sleep 0.3  # anything sent after the expected ones shows up too
    local got
    got=$(since "$from")
    if [ "$got" = "$expected" ]; then pass "$what"; else
        fail "$what"; echo "  expected:"; printf '%s\n' "$expected" | sed 's/^/    /'; echo "  got:"; printf '%s\n' "$got" | sed 's/^/    /'
        server_missed_cycles
    fi
}

# Says whether the JACK server reported clients late for their cycle, which
# loses what they wrote in it: a loaded machine, not the program.
server_missed_cycles() {
    grep -q -i "xrun\|not finished" "$work/jackd.log" 2>/dev/null &&
        echo "  (the JACK server reported late cycles: $(grep -c -i "xrun\|not finished" "$work/jackd.log"))"
}

# Client-area origin of a window (default: $window) on the screen, as "x y".
client_origin() {
    xwininfo -id "${1:-$window}" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}
