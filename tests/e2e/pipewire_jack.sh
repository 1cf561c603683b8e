#!/bin/bash
# MIDI out through PipeWire's JACK (pw-jack), as most desktops now have JACK:
# the real program in a real X server plays into jack_midi_dump on a private
# PipeWire session; the server is killed under it and started again, and JACK
# chosen again in the menu plays on the same port name.
#
#   tests/e2e/pipewire_jack.sh path/to/klavion
set -u
klavion=$(readlink -f "${1:?usage: pipewire_jack.sh path/to/klavion}")
here=$(dirname "$(readlink -f "$0")")
source "$here/stage.sh"
source "$here/midi_monitor.sh"
command -v pw-jack >/dev/null || skip "no pw-jack (the pipewire-jack package; scripts/install-deps.sh --test)"
# Every JACK client here (the program's port process, the monitor, jack_lsp)
# takes PipeWire's JACK library, as pw-jack would give it.
export LD_LIBRARY_PATH=$(pw-jack sh -c 'echo "$LD_LIBRARY_PATH"')
start_x
start_pipewire
start_monitor
mkdir -p "$work/config"
# PipeWire's JACK hands a release (a note-on at velocity 0) on as a note-off.
release_of_g="8d 3c 40"
export XDG_CONFIG_HOME=$work/config KLAVION_MIDI_OUT=jack KLAVION_MIDI_CONNECT=dump:input

from=$(mark)
start_klavion || exit 1
xdotool key g
expect_messages "through PipeWire's JACK: the instrument and pan, then a key" "$from" "cd 00
bd 0a 40
9d 3c 64
$release_of_g"

kill_pipewire
wait_for 5 grep -q "the JACK server has gone" "$work/klavion.log" &&
    pass "PipeWire killed: the program says the JACK server has gone" ||
    fail "PipeWire killed: the program says the JACK server has gone: $(cat "$work/klavion.log")"
xdotool key g
kill -0 "$app" 2>/dev/null && pass "PipeWire killed: a key costs nothing and the program lives" ||
    fail "PipeWire killed: the program ended"

start_pipewire
start_monitor
choose_jack_again "PipeWire back, JACK chosen again"

echo "$failures case(s) failed"
[ "$failures" -eq 0 ]
