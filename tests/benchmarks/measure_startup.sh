#!/bin/bash
# Time from exec to the window being mapped, for two builds of the program
# and the one-label Qt program, interleaved old, new, one-label in every
# round, on a private Xvfb without a window manager and a JACK server with
# the dummy driver (the program's built-in synthesizer plays into it) and
# the big soundfont. Prints each round, then min, median, p90 and max per
# program and the medians' ratios to the one-label program's.
#
#   tests/benchmarks/measure_startup.sh OLD-BUILD NEW-BUILD [ROUNDS]
set -u
old=$(readlink -f "${1:?usage: measure_startup.sh OLD-BUILD NEW-BUILD [ROUNDS]}")
new=$(readlink -f "${2:?usage: measure_startup.sh OLD-BUILD NEW-BUILD [ROUNDS]}")
rounds=${3:-15}
tools=$new/tests/benchmarks
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
source "$(dirname "$(readlink -f "$0")")/measuring_stage.sh"
start_jack

declare -A times=([old]="" [new]="" [one_label]="")
echo "== exec to window mapped (ms), --output synth --input none with $(basename "$soundfont")"
for round in $(seq "$rounds"); do
    line=""
    for name in old new one_label; do
        case $name in
            old) program=("$old/klavion" --output synth --input none --soundfont "$soundfont") title=Korvath ;;
            new) program=("$new/klavion" --output synth --input none --soundfont "$soundfont") title=Korvath ;;
            one_label) program=("$tools/one_label") title="One label" ;;
        esac
        read -r ms app < <("$tools/time_to_map" "$title" "${program[@]}")
        [ -n "${app:-}" ] && { kill "$app"; wait_for 10 sh -c "! kill -0 $app 2>/dev/null"; }
        line+="$name $ms "
        times[$name]+="$ms "
    done
    echo "$line"
done
stop_jack

summary() {  # VALUES...: min median p90 max
    printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {
        printf "min %.1f median %.1f p90 %.1f max %.1f", v[1], v[int((NR + 1) / 2)], v[int(NR * 0.9 + 0.5)], v[NR]}'
}
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "== summary"
floor=$(median ${times[one_label]})
for name in old new one_label; do
    # shellcheck disable=SC2086
    echo "$name: $(summary ${times[$name]}) ratio $(awk -v m="$(median ${times[$name]})" -v f="$floor" 'BEGIN {printf "%.3f", m / f}')"
done
