#!/bin/bash
# Measures what the built-in synthesizer costs while nothing sounds, and how
# late the first note after a pause is, for two builds side by side,
# interleaved A B A B, on a private Xvfb without a window manager:
#   - on a PulseAudio server started here with a null sink (and the module
#     that suspends idle sinks, as a desktop has it): processor time of the
#     program and of the server over 10 s, 20 s after the last sound, and the
#     server alone; then the onset of the first note after 20 s of silence
#     against notes played 1.5 s apart, read from the sink's monitor;
#   - the same two figures on a JACK server with the dummy driver (256 frames).
#
#   tests/benchmarks/measure_idle.sh OLD-BUILD NEW-BUILD [ROUNDS]
# The onset lines give, per note, milliseconds from press to sound plus a
# constant of that run; the last note is the one after the pause.
set -u
old=$(readlink -f "${1:?usage: measure_idle.sh OLD-BUILD NEW-BUILD [ROUNDS]}")
new=$(readlink -f "${2:?usage: measure_idle.sh OLD-BUILD NEW-BUILD [ROUNDS]}")
rounds=${3:-3}
tools=$new/tests/benchmarks
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
here=$(dirname "$(readlink -f "$0")")
"$here/../../scripts/install-deps.sh" --measure --check || exit 1
source "$here/../e2e/stage.sh"
# JACK in its default (asynchronous) mode, as on a desktop.
export JACKD_OPTIONS=${JACKD_OPTIONS-}
start_x --no-wm
mkdir -p "$work/config" && export XDG_CONFIG_HOME=$work/config
ticks=$(getconf CLK_TCK)
cpu_ticks() { local t=0 pid; for pid in "$@"; do t=$((t + $(awk '{print $14 + $15}' "/proc/$pid/stat"))); done; echo $t; }
percent() { awk -v t="$1" -v h="$ticks" 'BEGIN {printf "%.2f %%", 100 * t / h / 10}'; }
build_of() { [ "$1" = old ] && echo "$old" || echo "$new"; }

start_klavion() {  # BUILD-NAME: starts it and taps a key once it is up
    "$(build_of "$1")/klavion" --output synth --soundfont "$soundfont" >/dev/null 2>&1 & app=$!
    wait_for 10 sh -c "xdotool search --onlyvisible --name Korvath >/dev/null 2>&1"
    sleep 1
}

idle_cost() {  # SERVER-PID: one line per build, interleaved
    local server=$1 name before after
    for name in old new; do
        start_klavion "$name"
        "$tools/note_onsets" Korvath g 0.2 -- sleep 1 >/dev/null  # one note, then quiet
        sleep 20
        before=$(cpu_ticks "$app" "$server"); sleep 10; after=$(cpu_ticks "$app" "$server")
        echo "$name: program and server $(percent $((after - before)))"
        kill "$app"; wait "$app" 2>/dev/null
    done
    sleep 8
    before=$(cpu_ticks "$server"); sleep 10; after=$(cpu_ticks "$server")
    echo "server alone: $(percent $((after - before)))"
}

onsets() {  # RECORDER...: one line per build
    local name
    for name in old new; do
        start_klavion "$name"
        echo "$name: $("$tools/note_onsets" Korvath g 1 2.5 4 5.5 7 8.5 28.5 -- "$@")"
        kill "$app"; wait "$app" 2>/dev/null
    done
}

start_pulse --load="module-suspend-on-idle"
pulse_pid=${pids[-1]}
echo "== sound server: processor time over 10 s, 20 s after the last sound (% of one core)"
for round in $(seq "$rounds"); do idle_cost "$pulse_pid"; done
echo "== sound server: press to sound (ms + a constant per run); notes 1.5 s apart, the last after 20 s of silence"
for round in $(seq "$rounds"); do
    onsets parec --device=klavion_test.monitor --raw --format=s16le --rate=48000 --channels=1 --latency-msec=250
done
kill "$pulse_pid"; wait_for 10 sh -c "! kill -0 $pulse_pid 2>/dev/null"

# No sound server from here on: the synthesizer plays into JACK.
mkdir -m 700 "$work/run-jack" && export XDG_RUNTIME_DIR=$work/run-jack
start_jack 256
echo "== JACK: processor time over 10 s, 20 s after the last sound (% of one core)"
for round in $(seq "$rounds"); do idle_cost "$jack_pid"; done
echo "== JACK: press to sound (ms + a constant per run)"
for round in $(seq "$rounds"); do onsets "$tools/jack_record" klavion:left; done
