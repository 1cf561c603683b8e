#!/bin/bash
# End-to-end cases of the MIDI input: the suite's own source
# (klavion-test-midi-send) plays into klavion:midi_in on a JACK server of the
# suite's, once with random garbage from a fixed seed among what it plays
# (klavion-test-midi-garbage); jack_midi_dump listens on klavion:midi_out,
# and the keys are read off the screen.
#
#   tests/e2e/midi_input.sh path/to/klavion path/to/klavion-test-midi-send path/to/klavion-test-midi-garbage
#
# Everything it starts it stops again; it exits non-zero when a case fails.
set -u
usage="usage: midi_input.sh path/to/klavion path/to/klavion-test-midi-send path/to/klavion-test-midi-garbage"
klavion=$(readlink -f "${1:?$usage}")
sender=$(readlink -f "${2:?$usage}")
garbage=$(readlink -f "${3:?$usage}")
here=$(dirname "$(readlink -f "$0")")
source "$here/stage.sh"
source "$here/midi_monitor.sh"
start_stage_with_monitor

# --- helpers -----------------------------------------------------------------
# start_source [--late USEC]: the source "source:out", fed from `play`;
# stop_source ends it as a program that goes away. (Every program started
# after it holds the feed open too, so its end is a signal, not the end of
# its input.)
start_source() {
    rm -f "$work/source"; mkfifo "$work/source"
    "$sender" source "$@" <"$work/source" >"$work/source.log" 2>&1 & source_pid=$!; pids+=($source_pid)
    exec 7>"$work/source"
    wait_for 10 sh -c 'jack_lsp | grep -q "^source:out"' || { echo "the source did not start"; exit 1; }
}
stop_source() {
    kill "$source_pid"
    wait_for 5 sh -c "! kill -0 $source_pid 2>/dev/null" || fail "the source did not end on SIGTERM"
    exec 7>&-
}
# play MESSAGE...: each a message in hex bytes ("90 3c 64").
play() { printf '%s\n' "$@" >&7; }

# The colour of the screen at a key's face: white keys low down, black keys
# on their upper part, at the current octave (key 36 sounds middle C).
key_colour() {
    local key=$1 ox oy x y
    read -r ox oy < <(client_origin)
    case $key in
        36) x=305 y=50 ;;  # C, white
        37) x=312 y=20 ;;  # C#, black
        38) x=321 y=50 ;;  # D, white
        40) x=337 y=50 ;;  # E, white
        41) x=353 y=50 ;;  # F, white
    esac
    import -window root -crop "1x1+$((ox + 2 + x))+$((oy + 41 + y))" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr 'a-f' 'A-F'
}
lit_colour=6EAAFF       # a white key lit by the input
lit_black_colour=1E50C8
white=FFFFFF
black=000000
key_shows() { [ "$(key_colour "$1")" = "$2" ]; }
# expect_colour WHAT KEY COLOUR: the key shows COLOUR within 3 s.
expect_colour() {
    if wait_for 3 key_shows "$2" "$3"; then pass "$1"; else fail "$1: key $2 is #$(key_colour "$2"), not #$3"; fi
}

connected_from_source() { jack_lsp -c klavion:midi_in 2>/dev/null | grep -q "source:out"; }

# The messages heard since mark $1 that are no whole channel message: a
# status 0x80..0xEF, one data byte after 0xC0..0xDF and two after the
# others, each below 0x80.
not_whole() {
    since "$1" | awk '{
        ok = $1 ~ /^[89a-e][0-9a-f]$/ && NF == ($1 ~ /^[cd]/ ? 2 : 3)
        for (i = 2; i <= NF; i++) if ($i !~ /^[0-7][0-9a-f]$/) ok = 0
        if (!ok) print }'
}
# came_out_in_order FROM FILE: the lines of FILE are among those heard since
# mark FROM, in their order.
came_out_in_order() {
    since "$1" | awk -v want="$2" 'BEGIN { more = (getline line <want) > 0 }
        more && $0 == line { more = (getline line <want) > 0 }
        END { exit more }'
}
# The window as it looks now, beside how it looked at rest ($work/rest.png:
# no key lit, none held): the same, or not (compare says 0 or 1; 2 when it
# could not tell).
shoot_window() { import -window "$window" "$1" 2>/dev/null; }
window_at_rest() {
    shoot_window "$work/now.png" || return 2
    compare -metric AE "$work/rest.png" "$work/now.png" null: 2>/dev/null
}
window_not_at_rest() { window_at_rest; [ $? = 1 ]; }

# --- cases -------------------------------------------------------------------
out=$(env -u DISPLAY "$klavion" --help 2>/dev/null)
grep -q -- "--input <input>" <<<"$out" && grep -q -- "--input-from <port>" <<<"$out" &&
    pass "--help names --input and --input-from" || fail "--help names --input and --input-from"
env -u DISPLAY "$klavion" --input bogus >"$work/out" 2>"$work/err"; status=$?
if [ $status -eq 2 ] && grep -q "unknown input \"bogus\" (valid: none, jack, alsa)" "$work/err" && grep -q "^Usage:" "$work/err"; then
    pass "--input bogus is refused with the valid names and the usage"
else
    fail "--input bogus is refused: status $status"; sed 's/^/    /' "$work/err" | head -3
fi

start_source
from=$(mark)
start_klavion --input-from source:out || exit 1
wait_for 5 connected_from_source && pass "with a JACK output the input is klavion:midi_in, connected from --input-from" ||
    fail "klavion:midi_in connected from source:out: $(jack_lsp -c 2>&1 | tr '\n' ' ')"
expect_messages "start-up" "$from" "cd 00
bd 0a 40"

from=$(mark)
play "90 3c 64"
expect_messages "a note from the input goes out unchanged" "$from" "90 3c 64"
expect_colour "its key is lit" 36 $lit_colour
[ "$(key_colour 38)" = $white ] && pass "its neighbour is not" || fail "its neighbour is $(key_colour 38)"
from=$(mark)
play "80 3c 40"
expect_messages "its note-off goes out unchanged" "$from" "80 3c 40"
expect_colour "its key is no longer lit" 36 $white

play "91 3d 50"
expect_colour "a black key lit on another channel" 37 $lit_black_colour
play "91 3d 00"
expect_colour "a note-on at velocity 0 ends it" 37 $black

# A letter key's release ends the user's own notes, never the input's.
from=$(mark)
play "90 3e 64"
expect_colour "the input's D is lit" 38 $lit_colour
xdotool key g
expect_messages "a letter key played beside it sounds and ends on its own" "$from" "90 3e 64
9d 3c 64
9d 3c 00"
[ "$(key_colour 38)" = $lit_colour ] && pass "the input's key stays lit after the letter key's release" ||
    fail "the input's key stays lit after the letter key's release: #$(key_colour 38)"
from=$(mark)
play "b0 7b 00"
expect_messages "all-notes-off goes out" "$from" "b0 7b 00"
expect_colour "and unlights the channel's keys" 38 $white

# Sustain, a note outside the 60 keys, and what is not passed on.
from=$(mark)
play "b0 40 7f" "f0 7e 7f 06 01 f7" "90 10 50" "f8" "e0 00 50" "c0 05" "80 10 00" "fe" "b0 40 00" "d0 30"
expect_messages "sustain, a note below the keys, bend, program and pressure go out in order; system messages do not" "$from" "b0 40 7f
90 10 50
e0 00 50
c0 05
80 10 00
b0 40 00
d0 30"

# Random garbage from a fixed seed among whole channel messages: messages
# cut short or run on, stray data bytes, system exclusive, system common and
# real-time bytes alone and in the middle of channel messages, data bytes of
# 0x80 and above. Only whole channel messages come out, each one played, in
# order; once every note on every channel is ended, no key is lit.
garbage_seed=1214
shoot_window "$work/rest.png"
from=$(mark)
"$garbage" $garbage_seed 6000 "$work/whole" >&7
whole=$(wc -l <"$work/whole")
wait_for 60 heard_at_least $((from + whole))
sleep 0.3
kill -0 "$app" 2>/dev/null && pass "the program lives through 6000 random events (seed $garbage_seed)" ||
    fail "the program lives through 6000 random events (seed $garbage_seed)"
wait_for 5 window_not_at_rest && pass "the garbage's notes light keys" ||
    fail "the garbage's notes light keys: the window looks as at rest"
for status in {128..143}; do for note in {0..127}; do printf '%02x %02x 00\n' $status $note; done; done >"$work/ends"
cat "$work/ends" >&7
cat "$work/whole" "$work/ends" >"$work/expected"
wait_for 60 heard_at_least $((from + $(wc -l <"$work/expected")))
sleep 0.3
bad=$(not_whole "$from")
[ -z "$bad" ] && pass "only whole channel messages come out of the garbage ($(($(mark) - from)) heard)" ||
    { fail "only whole channel messages come out of the garbage: $(wc -l <<<"$bad") are not:"; head -n 10 <<<"$bad"; }
came_out_in_order "$from" "$work/expected" && pass "every whole one of its $whole comes out, in order, then the note-offs" ||
    { fail "every whole one of its $whole comes out, in order, then the note-offs ($(($(mark) - from)) heard)"; explain_failure; }
wait_for 5 window_at_rest && pass "with every note ended no key is lit" ||
    fail "with every note ended no key is lit: the window differs from its rest in $(compare -metric AE "$work/rest.png" "$work/now.png" null: 2>&1) pixels"

# The source goes away with a note on: the note is ended on the output.
from=$(mark)
play "92 40 70"
expect_colour "the input's E is lit" 40 $lit_colour
stop_source
expect_messages "a source that goes away mid-note has its note ended" "$from" "92 40 70
92 40 00"
expect_colour "and its key unlit" 40 $white

# The output patched into the input: undone at once, and nothing comes round;
# so too when the graph changes late, a cycle or more after the server has
# told of the connection (the suite's source, its cycles running long).
not_looped() {
    local ports; ports=$(jack_lsp -c klavion:midi_in 2>/dev/null) && [ -n "$ports" ] && ! grep -q "klavion:midi_out" <<<"$ports"
}
said_more_than() { [ "$(grep -c "connected to its own input" "$klavion_log")" -gt "$1" ]; }
undone_and_said() {
    local said
    said=$(grep -c "connected to its own input" "$klavion_log")
    jack_connect klavion:midi_out klavion:midi_in 2>/dev/null
    if wait_for 5 not_looped; then
        pass "$1 is undone"
    else
        fail "$1 is undone"
        jack_disconnect klavion:midi_out klavion:midi_in 2>/dev/null
    fi
    wait_for 5 said_more_than "$said" && pass "and it says why" || fail "and it says why: $(cat "$klavion_log")"
}
undone_and_said "the output patched into the input"
start_source --late 12000
undone_and_said "with the graph changing late, the output patched into the input"
stop_source
from=$(mark)
xdotool key h
expect_messages "a key then sounds once, with no echo" "$from" "9d 43 64
9d 43 00"
stop_klavion

# --- how the input is chosen -----------------------------------------------------
# Which of the command line, KLAVION_MIDI_IN and the remembered choice wins
# is InputPrecedenceTest's; here, what only the real program shows: each
# reaches it (the option parsed, the variable read, the settings file read
# and written), and "none" opens no port.
has_input() { jack_lsp 2>/dev/null | grep -q "^klavion:midi_in"; }
input_opens() { wait_for 5 has_input; }
# The input starts opening once the window has drawn its first frame, or 1 s
# after the window is shown, whichever comes first (main.cpp,
# InputAtTheLatest); the open then takes what input_opens allows it. The
# window was seen before start_klavion returned: past both, no input opens.
no_input_opens() { sleep 6; ! has_input; }
start_klavion --input none || exit 1
no_input_opens && pass "--input none opens no input" || fail "--input none opens no input"
stop_klavion

# Chosen in the menu: applies at once and is remembered.
start_klavion --input jack || exit 1
input_opens || fail "--input jack opens the input"
read -r ox oy < <(client_origin)
xdotool mousemove $((ox + 300)) $((oy + 20)) click 3; menu_choose "None chosen in the menu" i n
wait_for 5 sh -c '! jack_lsp | grep -q "^klavion:midi_in"' && pass "None chosen in the menu closes the input" ||
    fail "None chosen in the menu closes the input"
stop_klavion
grep -q "^MidiIn=none$" "$conf" && pass "the choice is remembered" || fail "the choice is remembered: $(grep Midi "$conf")"
start_klavion || exit 1
no_input_opens && pass "the remembered MidiIn=none opens no input" || fail "the remembered MidiIn=none opens no input"
stop_klavion
KLAVION_MIDI_IN=jack start_klavion || exit 1
input_opens && pass "KLAVION_MIDI_IN=jack opens the input the settings file says none to" ||
    fail "KLAVION_MIDI_IN=jack opens the input the settings file says none to"
stop_klavion

# A source chosen in the menu, listed without our own ports (started after
# them, it would not be the first one listed otherwise).
start_klavion --input jack || exit 1
input_opens || fail "the input opens"
start_source
read -r ox oy < <(client_origin)
xdotool mousemove $((ox + 300)) $((oy + 20)) click 3; menu_choose "a source chosen in the menu" f "Down Return"
wait_for 5 connected_from_source && pass "a source chosen in the menu's Connect from is connected" ||
    fail "a source chosen in the menu's Connect from is connected: $(jack_lsp -c klavion:midi_in | tr '\n' ' ')"
from=$(mark)
play "90 3c 64" "80 3c 00"
expect_messages "and plays through" "$from" "90 3c 64
80 3c 00"
grep -q "^MidiInFrom=source:out$" "$conf" && pass "the source is remembered" ||
    fail "the source is remembered: $(grep Midi "$conf")"

# The input switched off while a note from it sounds: the note is ended.
from=$(mark)
play "94 41 64"
expect_colour "a note sounds from the input" 41 $lit_colour
xdotool mousemove $((ox + 300)) $((oy + 20)) click 3; menu_choose "the input switched off" i n
expect_messages "switching the input off ends the note it left sounding" "$from" "94 41 64
94 41 00"
expect_colour "and unlights its key" 41 $white
stop_klavion

# The program closed while a note from its input sounds: the note is ended
# before the port goes.
start_klavion --input jack --input-from source:out || exit 1
wait_for 5 connected_from_source || fail "the input connects from source:out"
from=$(mark)
play "95 41 64"
expect_colour "a note sounds from the input as the window closes" 41 $lit_colour
stop_klavion
expect_messages "closing the program ends it" "$from" "95 41 64
95 41 00"

# The port process killed while a note from the input sounds: it is started
# again, connected from the source and to the monitor as before; the note is
# ended on the new port beside the instrument and pan (each from its own
# thread, in either order), its key unlit, and the source plays through.
start_klavion --input jack --input-from source:out || exit 1
wait_for 5 connected_from_source || fail "the input connects from source:out"
play "96 41 64"
expect_colour "a note sounds from the input as the port process is killed" 41 $lit_colour
from=$(mark)
old=$(pgrep -P "$app" -f klavion-jack-port)
kill -9 "$old"
replaced_and_connected() {
    local now; now=$(pgrep -P "$app" -f klavion-jack-port)
    [ -n "$now" ] && [ "$now" != "$old" ] && connected_from_source &&
        jack_lsp -c klavion:midi_out 2>/dev/null | grep -q "dump:input"
}
wait_for 20 replaced_and_connected && pass "the port process killed: connected from the source again" ||
    fail "the port process killed: connected from the source again: $(jack_lsp -c 2>&1 | tr '\n' ' ')"
wait_for 5 heard_at_least $((from + 3)); sleep 0.3
got=$(since "$from" | sort | tr '\n' ',')
[ "$got" = "96 41 00,bd 0a 40,cd 00," ] && pass "the input's note is ended on the new port, beside the instrument and pan" ||
    fail "the input's note is ended on the new port, beside the instrument and pan: got $got"
expect_colour "and its key unlit" 41 $white
from=$(mark)
play "90 3c 64" "80 3c 00"
expect_messages "and the source plays through again" "$from" "90 3c 64
80 3c 00"
stop_klavion
stop_source

echo "$failures case(s) failed"
[ "$failures" -eq 0 ]
