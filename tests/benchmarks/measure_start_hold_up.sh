#!/bin/bash
# How long the window's event loop is held up while the program starts, with
# a JACK server running and the big soundfont loading: the program with its
# MIDI input on JACK beside the same program with no input, for two builds,
# interleaved old-input, old-none, new-input, new-none in every round. The
# loop is pinged every 20 ms (_NET_WM_PING) from the moment the window is
# mapped, for 3 s (hold_up): the longest round trip is the worst hold-up.
#
#   tests/benchmarks/measure_start_hold_up.sh OLD-BUILD NEW-BUILD [ROUNDS]
set -u
old=$(readlink -f "${1:?usage: measure_start_hold_up.sh OLD-BUILD NEW-BUILD [ROUNDS]}")
new=$(readlink -f "${2:?usage: measure_start_hold_up.sh OLD-BUILD NEW-BUILD [ROUNDS]}")
rounds=${3:-5}
tools=$new/tests/benchmarks
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
source "$(dirname "$(readlink -f "$0")")/measuring_stage.sh"

klavion_gone() { ! pgrep -f "klavion-jack-port" >/dev/null; }

start_jack 256
echo "== worst and median ping while starting (ms), --output synth with $(basename "$soundfont")"
for round in $(seq "$rounds"); do
    line=""
    for build in old new; do
        path=$old; [ $build = new ] && path=$new
        for input in jack none; do
            result=$(KLAVION_MIDI_IN=$input "$tools/hold_up" Korvath 3 - "$path/klavion" --output synth \
                --soundfont "$soundfont")
            line+="$build-$input: $result | "
            wait_for 10 klavion_gone
        done
    done
    echo "$line"
done
stop_jack
