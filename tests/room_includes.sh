#!/bin/bash
# Checks the include graph of the rooms: the core (midi/, controls/,
# keyboard/, report/) includes no other room and no Qt; the application room (app/)
# includes only the core and no Qt; the outputs include only those two; the
# Windows front-end (win32/) includes no Qt either; and no two rooms include
# each other. Prints each room's includes of other rooms.
#
#   tests/room_includes.sh SOURCE-FOLDER
set -u
cd "${1:?usage: room_includes.sh SOURCE-FOLDER}" || exit 1
rooms=(midi controls keyboard report app outputs widgets desktop about mainwindow win32)
core=" midi controls keyboard report "
failures=0

includes_of() {  # the rooms that files of room $1 include, one a line
    grep -ho '^#include "[a-z_]*/' "$1"/*.h "$1"/*.cpp 2>/dev/null | sed 's/#include "//; s/\/$//' | sort -u |
        grep -vx "$1"
}

declare -A uses
for room in "${rooms[@]}"; do
    uses[$room]=$(includes_of "$room" | tr '\n' ' ')
    printf '%-11s includes: %s\n' "$room" "${uses[$room]:-(none)}"
done

# What each inner room may include besides itself.
declare -A allowed=([midi]=$core [controls]=$core [keyboard]=$core [report]=$core [app]="$core" [outputs]="$core app "
                    [win32]="$core app outputs ")
for room in midi controls keyboard report app outputs win32; do
    for used in ${uses[$room]}; do
        [[ " ${allowed[$room]} " == *" $used "* ]] || { echo "FAIL: the room $room includes $used"; failures=$((failures + 1)); }
    done
    if grep -l '^#include <Q' "$room"/*.h "$room"/*.cpp 2>/dev/null; then
        echo "FAIL: the room $room includes Qt"; failures=$((failures + 1))
    fi
done
for a in "${rooms[@]}"; do
    for b in ${uses[$a]}; do
        [[ " ${uses[$b]:-} " == *" $a "* && $a < $b ]] && { echo "FAIL: $a and $b include each other"; failures=$((failures + 1)); }
    done
done
[ $failures -eq 0 ] && echo "the rooms' includes keep to the layout"
[ $failures -eq 0 ]
