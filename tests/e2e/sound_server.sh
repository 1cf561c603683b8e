#!/bin/bash
# The built-in synthesizer on the desktop's sound server: a private server
# with a null sink, whose monitor is recorded while the real program is played
# with xdotool. The program's stream rests (is corked) once nothing has
# sounded for a while, and the next key wakes it.
#
# On PulseAudio (the default) the stream is libpulse's; in a PipeWire session
# it is PipeWire's own (KLAVION_AUDIO=pipewire), which PipeWire's PulseAudio
# server shows to the same tools.
#
#   tests/e2e/sound_server.sh path/to/klavion [pulse|pipewire]
set -u
klavion=$(readlink -f "${1:?usage: sound_server.sh path/to/klavion [pulse|pipewire]}")
server=${2:-pulse}
here=$(dirname "$(readlink -f "$0")")
source "$here/stage.sh"
case "$server" in
pulse)
    start_server() { start_pulse; }
    kill_server() { kill_pulse; }
    # The only sink unloaded takes the stream with it: the program says the
    # server has gone.
    unload_sink() { pactl unload-module module-null-sink; }
    sink_loss=told
    load_sink() { pactl load-module module-null-sink sink_name=klavion_test >/dev/null; }
    ;;
pipewire)
    start_server() { start_pipewire; }
    kill_server() { kill_pipewire; }
    # The session's sink removed and made again as its configuration makes
    # it; WirePlumber makes it the default again. Meanwhile the session moves
    # the stream (to the PulseAudio server's stand-in sink): the server is
    # still there, and the program says nothing.
    unload_sink() {
        pw-cli destroy "$(pw-cli ls Node </dev/null |
            awk '$1 == "id" { id = $2 + 0 } /node.name = "klavion_test"/ { print id }')" </dev/null >/dev/null
    }
    load_sink() {
        pw-cli create-node adapter '{ factory.name = support.null-audio-sink node.name = klavion_test
            media.class = Audio/Sink audio.position = [ FL FR ] object.linger = true }' </dev/null >/dev/null
        wait_for 10 sh -c 'pw-metadata 0 default.audio.sink 2>/dev/null | grep -q klavion_test' ||
            fail "the sink made again did not become the default"
    }
    sink_loss=quiet
    export KLAVION_AUDIO=pipewire
    ;;
*)
    echo "no such server: $server (pulse or pipewire)"
    exit 2
    ;;
esac
start_x
start_server
mkdir -p "$work/config"
export XDG_CONFIG_HOME=$work/config
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2

# The loudest sample recorded since byte OFFSET of the recording.
loudest_since() {
    tail -c +"$(( $1 + 1 ))" "$work/monitor.raw" | od -An -td2 -v -w2 |
        awk '{ v = $1 < 0 ? -$1 : $1; if (v > m) m = v } END { print m + 0 }'
}
recorded() { stat -c %s "$work/monitor.raw"; }
heard_since() { [ "$(loudest_since "$1")" -gt 1000 ]; }
corked() { pactl list sink-inputs 2>/dev/null | grep -q "Corked: yes"; }
playing() { pactl list sink-inputs 2>/dev/null | grep -q "Corked: no"; }

# start_recording: a recorder on the (current) server's monitor, appending.
start_recording() {
    parec -d klavion_test.monitor --latency-msec=20 --raw --format=s16le --rate=48000 --channels=1 \
        >>"$work/monitor.raw" 2>/dev/null & pids+=($!)
}
# key_is_heard WHAT KEY: the key's note reaches the monitor. A check on the
# way, such as the stream waking, goes in $after_key.
key_is_heard() {
    local what=$1 from
    from=$(recorded)
    xdotool key "$2"
    [ -n "${after_key:-}" ] && $after_key
    wait_for 5 heard_since "$from"
    local level
    level=$(loudest_since "$from")
    if [ "$level" -gt 1000 ]; then pass "$what (peak $level)"; else
        fail "$what: the monitor heard a peak of $level"; fi
}

: >"$work/monitor.raw"
start_recording
# Appended to: the cases below empty it between faults.
"$klavion" --output synth --soundfont "$soundfont" >>"$klavion_log" 2>&1 & app=$!; pids+=($app)
wait_for 10 sh -c "xdotool search --all --onlyvisible --pid $app --name Korvath >/dev/null 2>&1" ||
    { fail "the window did not appear: $(cat "$klavion_log")"; exit 1; }
window=$(find_window $app)
xdotool windowactivate --sync "$window" 2>/dev/null
wait_for 5 sh -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $window ]" || fail "the window did not become active"
wait_for 10 playing || fail "the program's stream did not reach the sound server"

key_is_heard "a key sounds on the sound server's sink" g

# It rests 3 s after everything has fallen silent (docs/performance.md); the
# note's own release rings for a few seconds before that.
wait_for 15 corked && pass "the stream rests once nothing sounds" || fail "the stream rests once nothing sounds"

wakes() { wait_for 5 playing && pass "the next key wakes the stream" || fail "the next key wakes the stream"; }
after_key=wakes key_is_heard "the note after the rest sounds" h

if [ -s "$work/klavion.log" ]; then fail "the program wrote: $(cat "$work/klavion.log")"; fi

# --- the server goes away and comes back -------------------------------------
hold_note() { xdotool keydown j; sleep 0.3; }
rest() { wait_for 15 corked || fail "$what: the stream did not rest first"; }
# The sink is loaded again afterwards, with a recorder on its new monitor.
reload_sink() { load_sink; start_recording; }
for fault in "server killed while resting:rest:kill_server" "server killed while a note sounds:hold_note:kill_server" \
    "the sink unloaded:hold_note:unload_sink"; do
    IFS=: read -r what before how <<<"$fault"
    : >"$work/klavion.log"
    $before
    $how
    xdotool keyup j
    for key in g h j k; do xdotool key $key; done   # keys while it is away
    if ! kill -0 "$app" 2>/dev/null; then fail "$what: the program died"; cat "$work/klavion.log"; break; fi
    quiet=$([ "$how" = unload_sink ] && [ "$sink_loss" = quiet ] && echo yes)
    if [ -z "$quiet" ]; then
        wait_for 5 grep -q "the sound server has gone" "$work/klavion.log" && pass "$what: the program says so" ||
            fail "$what: the program says so (it wrote: $(cat "$work/klavion.log"))"
    fi
    [ "$how" = kill_server ] && { start_server; start_recording; }
    [ "$how" = unload_sink ] && reload_sink
    wait_for 15 playing || { fail "$what: the stream did not come back"; continue; }
    sleep 0.5
    key_is_heard "$what: once it is back the next key is heard" g
    # By now anything the program had to say is said.
    if [ -n "$quiet" ]; then
        [ -s "$work/klavion.log" ] && fail "$what: the server stayed, yet the program wrote: $(cat "$work/klavion.log")" ||
            pass "$what: the server stayed, and the program says nothing"
    fi
done
kill -0 "$app" 2>/dev/null && pass "the program lives through it all" || fail "the program died"
end_klavion close 0 "the program, closed after it all"

echo "$failures case(s) failed"
[ "$failures" -eq 0 ]
