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
    env "$@" "$klavion" --input none 2>"$klavion_log" >/dev/null & app=$!
    pids+=($app)
    wait_for 20 has_window "$app" || {
        local state="has ended"; ours "$app" && state=runs  # not in $( ): ours asks of this shell's children
        fail "$name: no window (the program $state); it said:"
        show_stderr
        return 1
    }
}
# stop NAME: ends it as a logout does.
stop() { end_klavion TERM 0 "$1"; }

if start "no output" KLAVION_MIDI_OUT=none; then
    # What starts late starts once the window has drawn its first frame or
    # 1 s after it shows, whichever comes first (main.cpp,
    # InputAtTheLatest): the window has shown, so past that second nothing
    # more loads.
    sleep 1
    for library in libasound.so libjack.so librtmidi.so libfluidsynth.so; do
        loaded "$app" "$library" && fail "no output: $library is loaded" || pass "no output: $library is not loaded"
    done
    stop "no output"
fi

if start "ALSA output" KLAVION_MIDI_OUT=alsa ALSA_CONFIG_PATH=/nonexistent/klavion-test-asound.conf; then
    wait_for 5 loaded "$app" libasound.so && pass "ALSA output: ALSA is loaded" || fail "ALSA output: ALSA is not loaded"
    stop "ALSA output"
    if [ "$(wc -l <"$klavion_log")" -eq 1 ] && grep -q "^klavion: cannot open the ALSA sequencer" "$klavion_log"; then
        pass "ALSA output: one line of our own on stderr"
    else
        fail "ALSA output: stderr was:"; show_stderr
    fi
fi

echo "$failures case(s) failed"
[ "$failures" -eq 0 ]
