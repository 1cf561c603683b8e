# Shared by the end-to-end scripts that hear the program through JACK
# (sourced after stage.sh, not run): the stage with jack_midi_dump listening
# as "dump:input", the program started on it, and what the monitor has heard.

start_monitor() {
    jack_midi_dump dump >"$work/dump.log" 2>&1 & pids+=($!)
    wait_for 10 sh -c 'jack_lsp | grep -q "^dump:input"' || {
        echo "jack_midi_dump did not start; the JACK server$(kill -0 "${jack_pid:-0}" 2>/dev/null && echo ' runs' || echo ' has ended'):"
        tail -n 20 "$work/jackd.log" 2>/dev/null | sed 's/^/    /'; exit 1; }
}

source "$(dirname "${BASH_SOURCE[0]}")/heard_messages.sh"

# The MIDI bytes jack_midi_dump has printed, one message a line ("9d 3c 64").
heard() { sed -n 's/^ *[0-9]*: \(\([0-9a-f][0-9a-f] \?\)*\).*/\1/p' "$work/dump.log" | sed 's/ *$//'; }

# Says whether the JACK server reported clients late for their cycle, which
# loses what they wrote in it: a loaded machine, not the program.
explain_failure() {
    grep -q -i "xrun\|not finished" "$work/jackd.log" 2>/dev/null &&
        echo "  (the JACK server reported late cycles: $(grep -c -i "xrun\|not finished" "$work/jackd.log"))"
}

# The X server, a JACK server, the monitor, and private config and runtime
# folders (the settings file is $conf); the program, started on JACK, plays
# into the monitor.
start_stage_with_monitor() {
    start_x
    start_jack
    start_monitor
    mkdir -p "$work/config" && mkdir -m 700 "$work/run"
    export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
    export KLAVION_MIDI_OUT=jack KLAVION_MIDI_CONNECT=dump:input
    conf=$work/config/Korvath.conf
}

# stop_klavion [WHAT]: closes the window of $app, judges how the program
# ended, and waits until its ports have gone, so that cases do not overlap.
stop_klavion() {
    end_klavion close 0 "${1:-the program}"
    wait_for 5 sh -c '! jack_lsp | grep -q "^klavion:"' || fail "${1:-the program}: its JACK ports stayed after it ended"
}

# start_klavion [ARGS...]: starts $klavion as $app, with its window as
# $window; returns once its port reaches the monitor and the window is
# active.
start_klavion() {
    "$klavion" "$@" >"$klavion_log" 2>&1 & app=$!
    pids+=($app)
    window=""
    wait_for 10 sh -c "xdotool search --all --onlyvisible --pid $app --name Korvath >/dev/null 2>&1" ||
        { fail "the window did not appear"; return 1; }
    window=$(find_window $app)
    wait_for 10 sh -c 'jack_lsp -c klavion:midi_out 2>/dev/null | grep -q "dump:input"' ||
        { fail "klavion:midi_out did not reach the monitor"; return 1; }
    xdotool windowactivate --sync "$window" 2>/dev/null
    wait_for 5 sh -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $window ]" ||
        { fail "the window did not become active"; return 1; }
    sleep 0.3
}

# choose_jack_again WHAT: with a JACK server and the monitor running again,
# JACK chosen again in the menu of $window plays, on the same port name,
# connected again to the destination it was given; then the window is
# closed. The release of G is heard as $release_of_g when that is set.
choose_jack_again() {
    local what=$1 ox oy
    read -r ox oy < <(client_origin "$window")
    from=$(mark)
    xdotool windowactivate --sync "$window" mousemove $((ox + 300)) $((oy + 20)) click 3
    menu_choose "$what" o j
    if wait_for 10 sh -c 'jack_lsp -c klavion:midi_out 2>/dev/null | grep -q "dump:input"'; then
        pass "$what: klavion:midi_out is back"
        xdotool key g
        expect_messages "$what: the instrument and pan first, then a key" "$from" "cd 00
bd 0a 40
9d 3c 64
${release_of_g:-9d 3c 00}"
    else
        fail "$what: no klavion:midi_out ($(jack_lsp 2>&1 | tr '\n' ' '))"
        show_stderr
    fi
    # Answered at once, and ended as a close ends it.
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
    if wait_for 2 sh -c "! kill -0 $app 2>/dev/null"; then pass "$what: a close is answered at once"; else
        fail "$what: a close is not answered within 2 s"; fi
    end_klavion itself 0 "$what"
}
