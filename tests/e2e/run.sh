#!/bin/bash
# End-to-end cases of the real program: a private X server with a small window
# manager, a JACK server with the dummy driver, jack_midi_dump listening on the
# program's MIDI output, and real keyboard and mouse input from xdotool.
#
#   tests/e2e/run.sh path/to/klavion
#
# Everything it starts it stops again; it exits non-zero when a case fails.
set -u
klavion=$(readlink -f "${1:?usage: run.sh path/to/klavion}")
here=$(dirname "$(readlink -f "$0")")
source "$here/stage.sh"
source "$here/midi_monitor.sh"
start_stage_with_monitor

# --- helpers -----------------------------------------------------------------

# Screen point of a key: white keys low down, black keys on their upper part.
key_point() {
    local key=$1 ox oy
    read -r ox oy < <(client_origin)
    case $key in
        12) echo $((ox + 2 + 79)) $((oy + 41 + 62)) ;;  # C, white
        13) echo $((ox + 2 + 86)) $((oy + 41 + 25)) ;;  # C#, black
        14) echo $((ox + 2 + 95)) $((oy + 41 + 62)) ;;  # D, white
    esac
}

# --- cases -------------------------------------------------------------------
# The command line is answered without a display.
out=$(env -u DISPLAY "$klavion" --version 2>&1); status=$?
version=$(sed -n 's/^project(klavion VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
[ $status -eq 0 ] && [ "$out" = "klavion $version" ] && pass "--version without a display" ||
    fail "--version without a display: status $status, said \"$out\""
out=$(env -u DISPLAY "$klavion" --help 2>/dev/null); status=$?
[ $status -eq 0 ] && grep -q -- "--output <output>" <<<"$out" && pass "--help without a display" ||
    fail "--help without a display: status $status"
for bad in "--bogus" "--output bogus" "--output" "stray"; do
    env -u DISPLAY "$klavion" $bad >"$work/out" 2>"$work/err"; status=$?
    if [ $status -eq 2 ] && [ ! -s "$work/out" ] && head -n 1 "$work/err" | grep -q "^klavion: " &&
        grep -q "^Usage:" "$work/err"; then pass "\"$bad\" is refused with the usage"; else
        fail "\"$bad\" is refused with the usage: status $status"; sed 's/^/    /' "$work/err" | head -3; fi
done

from=$(mark)
start_klavion || exit 1
expect_messages "start-up sends the program change and the pan of channel 14" "$from" "cd 00
bd 0a 40"

from=$(mark)
xdotool keydown g; sleep 1.5; xdotool keyup g
expect_messages "a held G sounds once through the key repeat and ends at its release" "$from" "9d 3c 64
9d 3c 00"

from=$(mark)
xdotool keydown shift; xdotool keydown a; sleep 0.3; xdotool keyup a; xdotool keyup shift
expect_messages "Shift+A sounds the G# above" "$from" "9d 20 64
9d 20 00"

from=$(mark)
read -r x y < <(key_point 12); xdotool mousemove $x $y mousedown 1; sleep 0.2
read -r x y < <(key_point 13); xdotool mousemove $x $y; sleep 0.2
read -r x y < <(key_point 14); xdotool mousemove $x $y; sleep 0.2
xdotool mouseup 1
expect_messages "a drag across three keys sounds each and the drop releases all" "$from" "9d 24 64
9d 25 64
9d 26 64
9d 24 00
9d 25 00
9d 26 00"

from=$(mark)
read -r ox oy < <(client_origin)
xdotool mousemove $((ox + 3 + 296 + 79 - 6)) $((oy - 3 + 22 + 8)) click 1
expect_messages "the instrument bar's right arrow sends the next program" "$from" "cd 01"
title=$(xdotool getwindowname "$window")
if [ "$title" = "Korvath's Klavion Synthesizer ->  Bright Acoustic Piano" ]; then pass "the caption names it"; else
    fail "the caption names it (got \"$title\")"; fi

xdotool windowmove "$window" 150 120
wait_for 5 frame_at 150 120 || fail "the window moved to 150,120: its frame is at $(frame_origin)"
read -r fx fy < <(frame_origin)
stop_klavion
top=$(sed -n 's/^Top=//p' "$conf"); left=$(sed -n 's/^Left=//p' "$conf")
if [ "$top" = "$((fy * 15))" ] && [ "$left" = "$((fx * 15))" ]; then pass "closing saves the position ($left, $top twips)"; else
    fail "closing saves the position: frame at $fx,$fy pixels, stored Left=$left Top=$top"; fi

start_klavion || exit 1
read -r gx gy < <(frame_origin)
if [ "$gx $gy" = "$fx $fy" ]; then pass "the next start puts the window back there"; else
    fail "the next start puts the window back there: was $fx,$fy, now $gx,$gy"; fi

# A drop off the keys leaves the note sounding; the exit picture then ends
# the program, and the external output releases what still sounds.
from=$(mark)
read -r x y < <(key_point 12); xdotool mousemove $x $y mousedown 1; sleep 0.2
read -r ox oy < <(client_origin)
xdotool mousemove $((ox + 200)) $((oy + 10)); sleep 0.2; xdotool mouseup 1; sleep 0.2
xdotool mousemove $((ox + 557)) $((oy + 20)) click 1
end_klavion itself 0 "the exit picture" && pass "the exit picture ends the program"
expect_messages "closing the external output releases the note left sounding" "$from" "9d 24 64
9d 24 00"

# --- where the notes go ----------------------------------------------------------
# From here on the output is chosen on the command line or in the window.
unset KLAVION_MIDI_OUT KLAVION_MIDI_CONNECT

from=$(mark)
start_klavion --output jack --connect dump:input || exit 1
xdotool key h
expect_messages "--output jack --connect reaches the monitor port" "$from" "cd 00
bd 0a 40
9d 43 64
9d 43 00"
first_app=$app first_window=$window

# A second instance gets a port of its own, renamed by the server, and
# reaches the monitor too.
"$klavion" --output jack --connect dump:input >"$work/second.log" 2>&1 & second=$!
pids+=($second)
if wait_for 10 sh -c 'jack_lsp | grep -q "^klavion-01:midi_out"' &&
    wait_for 10 sh -c "xdotool search --all --onlyvisible --pid $second --name Korvath >/dev/null 2>&1"; then
    second_window=$(find_window $second)
    sleep 0.3
    from=$(mark)
    xdotool windowactivate --sync "$second_window" 2>/dev/null; sleep 0.3; xdotool key j
    expect_messages "a second instance reaches the monitor too" "$from" "9d 4a 64
9d 4a 00"
    app=$second window=$second_window klavion_log=$work/second.log end_klavion close 0 "the second instance"
else
    fail "a second instance reaches the monitor too: its port or window did not appear"; kill -9 $second 2>/dev/null
fi
app=$first_app window=$first_window
xdotool windowactivate --sync "$window" 2>/dev/null; sleep 0.3

# Switching to None through the menu: the JACK port first releases the note
# that a drop off the keys left sounding.
from=$(mark)
read -r x y < <(key_point 12); xdotool mousemove $x $y mousedown 1; sleep 0.2
read -r ox oy < <(client_origin)
xdotool mousemove $((ox + 200)) $((oy + 10)); sleep 0.2; xdotool mouseup 1; sleep 0.2
xdotool click 3; menu_choose "choosing None" o n
wait_for 5 sh -c '! jack_lsp | grep -q "^klavion:midi_out"' && pass "choosing None closes the JACK port" ||
    fail "choosing None closes the JACK port"
expect_messages "the note left sounding is released before the port goes" "$from" "9d 24 64
9d 24 00"
stop_klavion
grep -q "^MidiOut=none$" "$conf" && pass "the choice is remembered" || fail "the choice is remembered: $(grep Midi "$conf")"

# The remembered choice is used at the next start.
sed -i 's/^MidiOut=none$/MidiOut=jack/; s/^MidiConnect=.*/MidiConnect=dump:input/' "$conf"
from=$(mark)
start_klavion || exit 1
xdotool key u
expect_messages "the remembered output and destination are used at the next start" "$from" "cd 00
bd 0a 40
9d 48 64
9d 48 00"
stop_klavion

# A destination that is not there leaves a port to patch by hand.
"$klavion" --output jack --connect nowhere:in >"$work/missing.log" 2>&1 & app=$!
pids+=($app)
# The connection is tried once, as the port opens; its failure is said then.
if wait_for 10 sh -c 'jack_lsp | grep -q "^klavion:midi_out"' && wait_for 5 grep -q "nowhere:in\" not found" "$work/missing.log"; then
    connections=$(jack_lsp -c klavion:midi_out | tail -n +2)
    said=$(grep -c . "$work/missing.log")
    if [ -z "$connections" ] && [ "$said" -eq 1 ] && grep -q "nowhere:in\" not found" "$work/missing.log"; then
        pass "a missing destination leaves an unconnected port and one line"
    else
        fail "a missing destination leaves an unconnected port and one line: connections \"$connections\", said:"
        sed 's/^/    /' "$work/missing.log"
    fi
else
    fail "a missing destination leaves an unconnected port: no port, or nothing said: $(cat "$work/missing.log")"
fi
window=$(find_window $app); klavion_log=$work/missing.log stop_klavion "the program with a missing destination"

# The About dialog is centred on the screen by its outer size.
start_klavion --output jack || exit 1
if open_about "$window" "$app"; then
    sleep 0.5
    about=$(about_window "$app")
    read -r l r t b < <(xprop -id "$about" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r ax ay aw ah < <(xwininfo -id "$about" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
    dx=$(( (ax - l) * 2 + aw + l + r - 1280 )); dy=$(( (ay - t) * 2 + ah + t + b - 1024 ))
    if [ ${dx#-} -le 1 ] && [ ${dy#-} -le 1 ]; then pass "the About dialog is centred by its outer size"; else
        fail "the About dialog is centred by its outer size: off by $dx/2, $dy/2 pixels (frame $l $r $t $b)"; fi
    xdotool key Escape
    wait_for 5 about_gone "$app" || fail "Escape closes the About dialog"
else
    fail "the About dialog is centred by its outer size: it did not open"
fi
stop_klavion

# A layout without Latin letters: the letter keys play by their place, so
# the key that prints G on a US keyboard (П on a Russian one) plays middle C.
start_klavion --output jack --connect dump:input || exit 1
setxkbmap -layout ru; sleep 0.5
from=$(mark)
xdotool key Cyrillic_pe
expect_messages "on a Russian layout the G key still plays its note" "$from" "9d 3c 64
9d 3c 00"
setxkbmap -layout us; sleep 0.5
stop_klavion

echo "$failures case(s) failed"
[ "$failures" -eq 0 ]
