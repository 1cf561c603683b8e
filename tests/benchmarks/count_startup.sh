#!/bin/bash
# Counts the instructions from exec to the window's map request, the program's
# and the one-label Qt program's, under callgrind on a private Xvfb without a
# window manager. Instruction counts do not depend on what else the machine
# runs, so this compares start-ups on a busy machine, where timings
# (measure_synth.sh's exec to window mapped) cannot. Counted: every thread,
# the dynamic loader and static initialisers included, up to the first call
# of xcb_map_window (callgrind's --dump-before); the program is ended by
# SIGTERM once its window is mapped.
#
#   tests/benchmarks/count_startup.sh BUILD-FOLDER [PROGRAM-ARGUMENTS...]
#     e.g. count_startup.sh build --output none --input none
#          count_startup.sh build --output synth --soundfont /usr/share/sounds/sf2/FluidR3_GM.sf2
# With KEEP=FOLDER the profiles are left there (NAME.cg.1 up to the map) for
# callgrind_annotate.
set -u
build=$(readlink -f "${1:?usage: count_startup.sh BUILD-FOLDER [PROGRAM-ARGUMENTS...]}"); shift
tools=$build/tests/benchmarks
command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 1; }
source "$(dirname "$(readlink -f "$0")")/../e2e/stage.sh"
start_x --no-wm
mkdir -p "$work/config" && mkdir -m 700 "$work/run"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
keep=${KEEP:-$work}
mkdir -p "$keep"

# count NAME TITLE PROGRAM ARGS...: prints the instructions up to the map.
count() {
    local name=$1 title=$2; shift 2
    local profile=$keep/$name.cg ms app
    rm -f "$profile" "$profile".*
    read -r ms app < <("$tools/time_to_map" "$title" valgrind --tool=callgrind --dump-instr=no \
        --dump-before=xcb_map_window --callgrind-out-file="$profile" "$@")
    [ -n "$app" ] || { echo "$name: no window seen" >&2; return 1; }
    kill "$app"
    wait_for 60 sh -c "! kill -0 $app 2>/dev/null"
    awk '/^totals:/ {print $2}' "$profile.1"
}

program=$(count klavion Korvath "$build/klavion" "$@") || exit 1
yardstick=$(count one_label "One label" "$tools/one_label") || exit 1
echo "instructions from exec to the map request: klavion $* $program, one_label $yardstick," \
     "ratio $(awk -v a="$program" -v b="$yardstick" 'BEGIN {printf "%.3f", a / b}')"
