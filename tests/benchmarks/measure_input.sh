#!/bin/bash
# What the MIDI input costs, on a private Xvfb without a window manager and a
# realtime JACK server with the dummy driver:
#  1. input to output on the JACK graph (input_to_output): the frames between
#     a note-on's arrival on klavion:midi_in and its departure on
#     klavion:midi_out, at 64 and 1024 frames a period, each run beside the
#     time from a key press to its note on the same program (key_to_note);
#  2. the window's event loop while a burst of 1,000 input notes comes in
#     (hold_up, pings alone, by _NET_WM_PING round trip), beside the same
#     program with nothing coming in; interleaved quiet, burst, quiet, burst;
#     the server's missed periods counted beside each run.
#
#   tests/benchmarks/measure_input.sh BUILD [ROUNDS]
set -u
build=$(readlink -f "${1:?usage: measure_input.sh BUILD [ROUNDS]}")
rounds=${2:-3}
tools=$build/tests/benchmarks
source "$(dirname "$(readlink -f "$0")")/measuring_stage.sh"

klavion_ports() { jack_lsp | grep -q '^klavion:midi_in' && jack_lsp | grep -q '^klavion:midi_out'; }
klavion_gone() { ! jack_lsp | grep -q '^klavion:'; }

for period in 64 1024; do
    JACKD_REALTIME=${JACKD_REALTIME:---realtime} start_jack $period
    echo "== $period-frame periods: input to output (frames, then ms), key press to note (ms)"
    for round in $(seq "$rounds"); do
        "$build/klavion" --output jack --input jack >/dev/null 2>&1 & app=$!
        wait_for 10 klavion_ports
        sleep 1
        "$tools/jack_xruns" 3 >"$work/xruns" & xruns=$!
        "$tools/input_to_output" klavion:midi_in klavion:midi_out 40 | sed 's/^/input /'
        wait "$xruns"; echo "input xruns $(cat "$work/xruns")"
        kill "$app"; wait "$app" 2>/dev/null
        wait_for 10 klavion_gone
        "$build/klavion" --output jack --input jack >/dev/null 2>&1 & app=$!
        wait_for 10 klavion_ports
        sleep 1
        "$tools/jack_xruns" 5 >"$work/xruns" & xruns=$!
        echo "key   $("$tools/key_to_note" Korvath klavion:midi_out g 40)"
        wait "$xruns"; echo "key   xruns $(cat "$work/xruns")"
        kill "$app"; wait "$app" 2>/dev/null
        wait_for 10 klavion_gone
    done
    stop_jack
done

JACKD_REALTIME=${JACKD_REALTIME:---realtime} start_jack 256
echo "== the window's event loop, pinged every 20 ms for 6 s from its map (ms)"
for round in $(seq "$rounds"); do
    for load in quiet burst; do
        "$tools/hold_up" Korvath 6 - "$build/klavion" --output jack --input jack >"$work/hold_up" & probe=$!
        # A period the server reports missed loses what a late client had in
        # it, as with any JACK client: counted beside each run.
        "$tools/jack_xruns" 6 >"$work/xruns" & xruns=$!
        if [ $load = burst ]; then
            wait_for 10 klavion_ports
            sleep 1
            # 1,000 notes, on and off: 2,000 messages at 16 a cycle (about 0.7 s).
            "$tools/input_to_output" klavion:midi_in klavion:midi_out 1000 16 | grep '^out' | sed 's/^/burst: /'
        fi
        wait "$probe" "$xruns"
        echo "$load $(cat "$work/hold_up") xruns $(cat "$work/xruns")"
        wait_for 10 klavion_gone
    done
done
stop_jack
