#!/bin/bash
# What the JACK port process costs while nothing happens, beside
# jack-keyboard: one JACK server with the dummy driver at PERIOD frames, and
# in it the program with --output jack --input jack (nothing connected,
# nothing played) and jack-keyboard, side by side. Once both have settled,
# the processor time of klavion-jack-port, of the program, and of
# jack-keyboard with its children is sampled over the same SECONDS; a line
# per round, each round starting both afresh, which of the two starts first
# taking turns.
#
#   tests/benchmarks/measure_port_idle.sh BUILD [PERIOD] [ROUNDS] [SECONDS]
# PERIOD is 64 frames unless told, ROUNDS 5, SECONDS 10.
set -u
build=$(readlink -f "${1:?usage: measure_port_idle.sh BUILD [PERIOD] [ROUNDS] [SECONDS]}")
period=${2:-64}
rounds=${3:-5}
seconds=${4:-10}
source "$(dirname "$(readlink -f "$0")")/measuring_stage.sh"

ticks_per_second=$(getconf CLK_TCK)
# The clock ticks (user and system) of the processes given, together.
cpu_ticks() { local t=0 pid; for pid in "$@"; do t=$((t + $(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo 0))); done; echo $t; }
ms() { echo $(($1 * 1000 / ticks_per_second)); }

klavion_ports() { jack_lsp | grep -q '^klavion:midi_in' && jack_lsp | grep -q '^klavion:midi_out'; }
keyboard_port() { jack_lsp | grep -q '^jack-keyboard:'; }
gone() { ! jack_lsp | grep -q -e '^klavion:' -e '^jack-keyboard:'; }

start_program() {
    "$build/klavion" --output jack --input jack >/dev/null 2>&1 & app=$!
    wait_for 10 klavion_ports || { echo "the program's ports did not appear"; exit 1; }
    port=$(pgrep -P "$app" -f klavion-jack-port)
}
start_keyboard() {
    jack-keyboard >/dev/null 2>&1 & keyboard=$!
    wait_for 10 keyboard_port || { echo "jack-keyboard's port did not appear"; exit 1; }
}

JACKD_REALTIME=${JACKD_REALTIME:---realtime} start_jack "$period"
echo "== $period-frame periods, nothing played or connected: processor time over $seconds s (ms)"
for round in $(seq "$rounds"); do
    if [ $((round % 2)) -eq 1 ]; then start_program; start_keyboard; else start_keyboard; start_program; fi
    # The window's start and the first frames are past; the input opens.
    sleep 3
    connected=$(jack_lsp -c klavion:midi_out klavion:midi_in | grep -c '^ ')
    [ "$connected" -eq 0 ] || echo "  (the program's ports have $connected connection(s))"
    children=$(pgrep -P "$keyboard" | tr '\n' ' ')
    # Read together, so that both count the same stretch of time.
    read -r p0 a0 k0 <<<"$(cpu_ticks "$port") $(cpu_ticks "$app") $(cpu_ticks "$keyboard" $children)"
    sleep "$seconds"
    read -r p1 a1 k1 <<<"$(cpu_ticks "$port") $(cpu_ticks "$app") $(cpu_ticks "$keyboard" $children)"
    echo "round $round: klavion-jack-port $(ms $((p1 - p0))), klavion $(ms $((a1 - a0))), jack-keyboard $(ms $((k1 - k0)))"
    kill "$app" "$keyboard"; wait "$app" "$keyboard" 2>/dev/null
    wait_for 10 gone
done
