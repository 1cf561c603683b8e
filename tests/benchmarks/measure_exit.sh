#!/bin/bash
# How long a close takes to end the program when it comes right as the
# window appears, while the built-in synthesizer is still starting (its hold,
# then FluidR3_GM from fluid-soundfont-gm), against the same close with no
# output at all; two builds side by side, interleaved A B A B. The window is
# closed the way a user does (Alt+F4 through the window manager), and the
# time runs from that key to the process's end. A third case puts a sound
# server in the way that takes the connection and never answers (a stalled
# server: the client library waits up to 30 s for its handshake).
#
#   tests/benchmarks/measure_exit.sh OLD-BUILD NEW-BUILD [ROUNDS]
# Prints one line per run; medians are the reader's to take.
set -u
old=$(readlink -f "${1:?usage: measure_exit.sh OLD-BUILD NEW-BUILD [ROUNDS]}")
new=$(readlink -f "${2:?usage: measure_exit.sh OLD-BUILD NEW-BUILD [ROUNDS]}")
rounds=${3:-5}
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
here=$(dirname "$(readlink -f "$0")")
"$here/../../scripts/install-deps.sh" --measure --check || exit 1
source "$here/../e2e/stage.sh"
start_x
start_pulse
mkdir -p "$work/config"
export XDG_CONFIG_HOME=$work/config

# The stalled server: a socket that accepts and says nothing.
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(8)
held = []
while True: held.append(s.accept()[0])
' "$work/stalled" & pids+=($!)
wait_for 5 test -S "$work/stalled"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# close_at_once BUILD ARGS...: milliseconds from Alt+F4 to the end.
close_at_once() {
    local build=$1; shift
    "$build/klavion" "$@" >/dev/null 2>&1 & local app=$!
    local window=""
    wait_for 10 sh -c "xdotool search --all --onlyvisible --pid $app --name Korvath >/dev/null 2>&1" ||
        { echo "no window"; kill "$app"; return; }
    window=$(find_window "$app")
    local start
    start=$(now_ms)
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
    while kill -0 "$app" 2>/dev/null; do sleep 0.001; done
    echo $(( $(now_ms) - start ))
}

for round in $(seq "$rounds"); do
    for build in "$old" "$new"; do
        name=$([ "$build" = "$old" ] && echo old || echo new)
        echo "round $round $name synth: $(close_at_once "$build" --output synth --soundfont "$soundfont") ms"
        echo "round $round $name none:  $(close_at_once "$build" --output none) ms"
        echo "round $round $name synth, stalled server: $(PULSE_SERVER=unix:$work/stalled close_at_once "$build" --output synth --soundfont "$soundfont") ms"
    done
done
