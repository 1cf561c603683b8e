#!/bin/bash
# Key press to note-on on the JACK graph (`--output jack`), two builds side
# by side and jack-keyboard beside them, interleaved A B C A B C, at 256 and
# at 1024 frames a period (1024 is the quantum PipeWire's JACK runs desktop
# clients at). The note's time is its own frame's (key_to_note): a program
# that writes every message at the start of a cycle shows the spread that a
# listener hears. On a private Xvfb without a window manager and a realtime
# JACK server with the dummy driver; then through PipeWire's JACK (pw-jack) in
# a private PipeWire session, at its default quantum.
#
#   tests/benchmarks/measure_jack_timing.sh OLD-BUILD NEW-BUILD [ROUNDS]
# Each run prints one line: min, median, p90 and max in ms over its presses.
set -u
old=$(readlink -f "${1:?usage: measure_jack_timing.sh OLD-BUILD NEW-BUILD [ROUNDS]}")
new=$(readlink -f "${2:?usage: measure_jack_timing.sh OLD-BUILD NEW-BUILD [ROUNDS]}")
rounds=${3:-3}
presses=${PRESSES:-40}
tools=$new/tests/benchmarks
source "$(dirname "$(readlink -f "$0")")/measuring_stage.sh"

# measure_round: one run of each program on the JACK server at hand.
measure_round() {
    for program in old new jack-keyboard; do
        case $program in
            old|new) "${!program}/klavion" --output jack >/dev/null 2>&1 & app=$!
                     port=klavion; title=Korvath; key=g ;;
            jack-keyboard) jack-keyboard >/dev/null 2>&1 & app=$!; port=jack-keyboard; title=jack-keyboard; key=z ;;
        esac
        wait_for 10 sh -c "jack_lsp | grep -q '^$port'"
        sleep 1
        source_port=$(jack_lsp | grep "^$port" | head -n 1)
        echo "$program $("$tools/key_to_note" "$title" "$source_port" $key "$presses")"
        kill "$app"; wait "$app" 2>/dev/null
    done
}

for period in 256 1024; do
    JACKD_REALTIME=${JACKD_REALTIME:---realtime} start_jack $period
    echo "== key press to note-on frame on the JACK graph, $period-frame periods (ms)"
    for round in $(seq "$rounds"); do measure_round; done
    stop_jack
done

start_pipewire
export LD_LIBRARY_PATH=$(pw-jack sh -c 'echo "$LD_LIBRARY_PATH"')
echo "== the same through PipeWire's JACK, its default quantum (ms)"
for round in $(seq "$rounds"); do measure_round; done
