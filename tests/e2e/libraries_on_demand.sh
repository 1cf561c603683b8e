#!/bin/bash
# The sound and MIDI libraries are loaded when an output or input first needs
# them, not by the dynamic loader before the window: with no output and no
# input the program maps its window and draws without ALSA, JACK, RtMidi or
# FluidSynth in its address space. Choosing the ALSA output loads ALSA then,
# quieted: where the sequencer cannot be opened, stderr holds only the
# program's own line.
#
#   tests/e2e/libraries_on_demand.sh path/to/klavion
set -u
klavion=$(readlink -f "${1:?usage: libraries_on_demand.sh path/to/klavion}")
here=$(dirname "$(readlink -f "$0")")
source "$here/stage.sh"
start_x --no-wm
mkdir -m 700 "$work/run"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run

# loaded PID SONAME-PREFIX: the process has a file of that name mapped.
loaded() { grep -q "/$2" "/proc/$1/maps"; }

has_window() { [ -n "$(find_window "$1")" ]; }

# start NAME ARGS...: starts the program, waits for its window; sets $app.
start() {
    local name=$1; shift
    env "$@" "$klavion" --input none 2>"$work/stderr" >/dev/null & app=$!
    pids+=($app)
    wait_for 20 has_window "$app" || { fail "$name: no window"; return 1; }
}
stop() { kill "$app"; wait "$app" 2>/dev/null; }

if start "no output" KLAVION_MIDI_OUT=none; then
    sleep 1  # past the first frame, when the synthesizer would start
    for library in libasound.so libjack.so librtmidi.so libfluidsynth.so; do
        loaded "$app" "$library" && fail "no output: $library is loaded" || pass "no output: $library is not loaded"
    done
    stop
fi

if start "ALSA output" KLAVION_MIDI_OUT=alsa ALSA_CONFIG_PATH=/nonexistent/klavion-test-asound.conf; then
    loaded "$app" libasound.so && pass "ALSA output: ALSA is loaded" || fail "ALSA output: ALSA is not loaded"
    stop
    if [ "$(wc -l <"$work/stderr")" -eq 1 ] && grep -q "^klavion: cannot open the ALSA sequencer" "$work/stderr"; then
        pass "ALSA output: one line of our own on stderr"
    else
        fail "ALSA output: stderr was:"; sed 's/^/    /' "$work/stderr"
    fi
fi

echo "$failures case(s) failed"
[ "$failures" -eq 0 ]
