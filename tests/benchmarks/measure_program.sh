#!/bin/bash
# Measures the real program under Xvfb with the built-in synthesizer playing
# into a JACK server with the dummy driver (the machine may have no sound card):
#   - time from exec to the main window being mapped (median of RUNS starts),
#   - resident memory two seconds after the start, split into the program's
#     own (anonymous) pages, file pages (mostly shared libraries) and shared
#     memory (JACK's segments, mapped from the server), with the
#     proportional share (Pss),
#   - CPU used over ten idle seconds (from the 5th to the 15th second, once the
#     synthesizer has finished its start-up and gone quiet).
#
# The X server runs without a window manager, so that "mapped" is the
# program's own doing; time_to_map (built beside the program) waits for the
# map on X events instead of polling.
#
#   tests/benchmarks/measure_program.sh BUILD-FOLDER [RUNS]
set -u
build=$(readlink -f "${1:?usage: measure_program.sh BUILD-FOLDER [RUNS]}")
klavion=$build/klavion
time_to_map=$build/tests/benchmarks/time_to_map
runs=${2:-11}
here=$(dirname "$(readlink -f "$0")")
source "$here/../e2e/stage.sh"
# JACK in its default (asynchronous) mode, as on a desktop.
export JACKD_OPTIONS=${JACKD_OPTIONS-}
start_x --no-wm
start_jack
mkdir -p "$work/config" && mkdir -m 700 "$work/run"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run KLAVION_MIDI_OUT=${KLAVION_MIDI_OUT:-synth}
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

startups=()
for run in $(seq "$runs"); do
    ms="" app=""
    read -r ms app < <("$time_to_map" Korvath "$klavion")
    if [ -z "$app" ]; then echo "run $run: no window seen, not counted" >&2; continue; fi
    startups+=("$ms")
    kill "$app"
    wait_for 10 sh -c "! kill -0 $app 2>/dev/null"
done

# One more start, left running, for memory and idle processor time.
read -r ms app < <("$time_to_map" Korvath "$klavion")
[ -n "$app" ] || { echo "the window did not appear"; exit 1; }
sleep 2
memory=$(awk '/^(VmRSS|RssAnon|RssFile|RssShmem):/ {printf "%s %d MiB, ", $1, $2 / 1024}' "/proc/$app/status")
memory+=$(awk '/^Pss:/ {printf "%s %d MiB, ", $1, $2 / 1024}' "/proc/$app/smaps_rollup")
sleep 3
before=$(cpu_ticks "$app")
sleep 10
after=$(cpu_ticks "$app")
kill "$app"

sorted=$(printf '%s\n' "${startups[@]}" | sort -g)
counted=${#startups[@]}
median=$(printf '%s\n' "$sorted" | sed -n "$(( (counted + 1) / 2 ))p")
echo "window mapped after exec: median ${median} ms over $counted starts (all: $(echo $sorted))"
echo "memory 2 s after start: ${memory%, }"
echo "CPU over 10 idle seconds: $((after - before)) ticks of 1/$ticks s ($(awk -v t=$((after - before)) -v h="$ticks" 'BEGIN {printf "%.2f", 100 * t / h / 10}') % of a core)"
