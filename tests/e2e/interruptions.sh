#!/bin/bash
# The desktop interrupting a note, against the real program in a real X
# server, heard through jack_midi_dump on a JACK server of its own: a signal
# (logout, Ctrl+C, a closed terminal), the window's menu opened while a key is
# held, the JACK server dying under the program and coming back, or only
# starting after it, and the JACK port process killed under the program
# (once, and again and again).
#
#   tests/e2e/interruptions.sh path/to/klavion
set -u
klavion=$(readlink -f "${1:?usage: interruptions.sh path/to/klavion}")
here=$(dirname "$(readlink -f "$0")")
source "$here/stage.sh"
source "$here/midi_monitor.sh"
start_stage_with_monitor

# --- signals: the program ends as a close does ----------------------------------
for signal in TERM INT HUP; do
    rm -f "$conf"
    start_klavion || continue
    xdotool windowmove "$window" 210 150
    wait_for 5 frame_at 210 150 || fail "SIG$signal: the window did not move to 210,150 (its frame is at $(frame_origin))"
    from=$(mark)
    xdotool keydown g; sleep 0.3
    end_klavion "$signal" 0 "SIG$signal while a key sounds"
    xdotool keyup g
    expect_messages "SIG$signal while a key sounds: the monitor gets its release" "$from" "9d 3c 64
9d 3c 00"
    grep -q "^Top=" "$conf" 2>/dev/null && pass "SIG$signal saves the position" || fail "SIG$signal saves the position"
done

# --- the menu opened while a key is held ----------------------------------------
start_klavion || exit 1
read -r ox oy < <(client_origin "$window")
xdotool mousemove $((ox + 300)) $((oy + 20))  # over the control strip
from=$(mark)
xdotool keydown h; sleep 0.3
xdotool click 3; menu_shows || fail "a key held while the menu opens: the menu did not show"
# Heard while the key is still down: the menu released it, not the key. The
# menu shows once its lists are gathered; a repeat of the key before that
# sounds it again, and the menu's showing releases that too.
wait_for 5 heard_at_least $((from + 2)); sleep 0.3
got=$(since "$from")
if [ -n "$got" ] && [ -z "$(printf '%s\n' "$got" | paste -d ' ' - - | grep -v -x '9d 43 64 9d 43 00')" ]; then
    pass "a key held while the menu opens is released as it opens"
else
    fail "a key held while the menu opens is released as it opens; heard:"; printf '%s\n' "$got" | sed 's/^/    /'
fi
xdotool keyup h; sleep 0.3
xdotool key Escape; sleep 0.3
# A drag that a right click interrupts is over: moving on plays nothing.
read -r ox oy < <(client_origin "$window")
from=$(mark)
xdotool mousemove $((ox + 81)) $((oy + 103)) mousedown 1; sleep 0.2
xdotool click 3; menu_shows || fail "a right click during a drag: the menu did not show"
xdotool key Escape; sleep 0.3
xdotool mousemove $((ox + 97)) $((oy + 103)); sleep 0.2
xdotool mouseup 1
expect_messages "a right click ends the drag and its note" "$from" "9d 24 64
9d 24 00"
end_klavion close 0 "the program after the menu cases"

# --- the JACK server dies under the program --------------------------------------
start_klavion || exit 1
xdotool key g
stop_jack
for _ in $(seq 1500); do echo "key g"; done >"$work/taps"
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
# The program, left alone, is quiet: in clock ticks of 10 ms, under 20 in a
# second. A slow build may still be drawing the last keys for a second or
# two: that ends once such a second comes (10 s at most).
quiet_second() { local before; before=$(ticks) || return 1; sleep 1; [ $(($(ticks) - before)) -lt 20 ]; }
# cpu_over WHAT: from then on, the processor the program takes over the whole
# of five seconds stays under half a second (50 ticks, a tenth of one core:
# an idle program wakes for little more than its timers), where a thread
# spinning even one of those seconds takes 100.
cpu_over() {
    local before after
    if ! kill -0 "$app" 2>/dev/null; then fail "$1: the program died"; return; fi
    wait_for 10 quiet_second || { fail "$1: not one quiet second in 10 (it spins)"; return; }
    before=$(ticks); sleep 5; after=$(ticks)
    if [ $((after - before)) -lt 50 ]; then
        pass "$1: no spinning ($(((after - before) * 10)) ms of processor over 5 s)"
    else
        fail "$1: $(((after - before) * 10)) ms of processor over 5 s at rest (it spins)"
    fi
}
xdotool - <"$work/taps"
cpu_over "1,500 keys after the JACK server died"
grep -q "the JACK server has gone; choose JACK again once it runs" "$work/klavion.log" &&
    pass "the program says the JACK server has gone" ||
    fail "the program says the JACK server has gone: $(cat "$work/klavion.log")"
start_jack
start_monitor
choose_jack_again "JACK chosen again once a server runs"

# --- started on JACK before any server runs -------------------------------------
stop_jack
"$klavion" >"$klavion_log" 2>&1 & app=$!; pids+=($app)
wait_for 10 sh -c "xdotool search --all --onlyvisible --pid $app --name Korvath >/dev/null 2>&1" ||
    fail "started before the JACK server: the window did not appear"
window=$(find_window $app)
grep -q "no JACK server is running" "$work/klavion.log" && pass "started before the JACK server: it says so" ||
    fail "started before the JACK server: it says so: $(cat "$work/klavion.log")"
start_jack
start_monitor
choose_jack_again "JACK chosen once a server runs, after a start without one"

# --- the JACK port process ends under the program ----------------------------------
# Last: a client killed in mid-cycle holds a synchronous server for seconds
# and leaves it complaining, which the cases above must not meet.
# Killed while its server runs: it is started again at once under the same
# client name, connected as before; the new port hears the instrument and
# pan first, then the held key's release, and the next key plays.
port_pid() { pgrep -P "$app" -f klavion-jack-port; }
# A port process other than $old, once there is one.
replaced() { local now; now=$(port_pid); [ -n "$now" ] && [ "$now" != "$old" ]; }
back_at_monitor() { replaced && jack_lsp -c klavion:midi_out 2>/dev/null | grep -q "dump:input"; }
wait_for 5 sh -c '! jack_lsp | grep -q "^klavion:"' || fail "the earlier program's ports went"
start_klavion || exit 1
wait_for 5 sh -c 'jack_lsp | grep -q "^klavion:midi_in"' || fail "the input opens before the port process is killed"
said=$(grep -c . "$work/klavion.log")
from=$(mark)
xdotool keydown g
wait_for 5 heard_at_least $((from + 1)) || fail "the held key sounds"
old=$(port_pid)
kill -9 "$old"
if wait_for 20 back_at_monitor; then
    pass "the port process killed: klavion:midi_out is back, connected to the monitor again"
else
    fail "the port process killed: klavion:midi_out is not back ($(jack_lsp -c 2>&1 | tr '\n' ' '))"
fi
wait_for 5 heard_at_least $((from + 4))
# Still held, the key repeats after its release and may sound again; its
# release ends that too.
xdotool keyup g
sleep 0.5
got=$(since "$from")
if [ "$(head -n 4 <<<"$got")" = "9d 3c 64
cd 00
bd 0a 40
9d 3c 00" ] && { [ "$(tail -n +5 <<<"$got")" = "" ] || [ "$(tail -n +5 <<<"$got")" = "9d 3c 64
9d 3c 00" ]; }; then
    pass "the new port hears the instrument and pan first, then the held key's release"
else
    fail "the new port hears the instrument and pan first, then the held key's release: got $(tr '\n' ',' <<<"$got")"
fi
jack_lsp 2>/dev/null | grep -q "^klavion:midi_in$" && pass "and klavion:midi_in is back" || fail "klavion:midi_in is back"
said_now=$(tail -n +$((said + 1)) "$work/klavion.log")
[ "$said_now" = "klavion: the JACK port process ended (killed by signal 9); starting it again" ] &&
    pass "the program says so in one line, with the signal" || fail "the program says so in one line: \"$said_now\""
from=$(mark)
xdotool key h
expect_messages "the next key is heard" "$from" "9d 43 64
9d 43 00"
stop_klavion

# It keeps ending: after three restarts the fourth end is left as it is, said
# once, and JACK is chosen again from the menu. Each is killed as soon as it
# is there, well within the span the restarts are counted in.
start_klavion || exit 1
for i in 1 2 3; do
    old=$(port_pid)
    kill -9 "$old"
    wait_for 5 replaced || fail "the port process killed $i times: not started again"
done
old=$(port_pid)
kill -9 "$old"
if wait_for 5 grep -q "the JACK port process keeps ending (killed by signal 9); choose JACK again" "$work/klavion.log"; then
    pass "a port process that keeps ending is left ended, and the program says so"
else
    fail "a port process that keeps ending is left ended, and the program says so: $(cat "$work/klavion.log")"
fi
sleep 1
[ -z "$(port_pid)" ] && ! jack_lsp 2>/dev/null | grep -q "^klavion:" && pass "no port process is started after that" ||
    fail "no port process is started after that: $(port_pid) $(jack_lsp 2>&1 | tr '\n' ' ')"
[ "$(grep -c "starting it again" "$work/klavion.log")" -eq 3 ] && pass "three restarts were said" ||
    fail "three restarts were said: $(cat "$work/klavion.log")"
cpu_over "the port process left ended"
choose_jack_again "JACK chosen again after the port process kept ending"

echo "$failures case(s) failed"
[ "$failures" -eq 0 ]
