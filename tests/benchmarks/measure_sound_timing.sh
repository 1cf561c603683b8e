#!/bin/bash
# Key press to first audible sample, and what a program costs while its
# sound rests, for two builds side by side, on a private Xvfb without a
# window manager and, in turn, a private PipeWire session (start_pipewire)
# and a private PulseAudio server (start_pulse), each with a null sink
# "klavion_test":
#   - key_to_sound on the sink's monitor, interleaved per round: on PipeWire
#     the floor (tone_on_key: a tone on a native stream, FLOOR_LATENCY,
#     128/48000 unless told), the new build on native PipeWire, the new build
#     and the old one through PipeWire's pulse server; then on PulseAudio the
#     new build and the old one. Warm notes (the program sounded a moment
#     before) apart from notes after a rest (REST seconds of silence, 5
#     unless told). Each round starts both servers anew.
#   - on PipeWire, processor time over 10 s of the program, of pipewire and
#     of pipewire-pulse, 5 s after the program's last sound, of the servers
#     with no program, and with the floor, whose stream never rests, as the
#     yardstick of a graph kept running; IDLE_ROUNDS rounds (2 unless told).
# The new build on native PipeWire is "not available" while that build has no
# such sink (KLAVION_AUDIO=pipewire then falls back to another).
#
#   tests/benchmarks/measure_sound_timing.sh OLD-BUILD NEW-BUILD [ROUNDS]
# The tools are taken from NEW-BUILD/tests/benchmarks, or from TOOLS. Each
# run prints its own lines; the tables at the end pool every round's notes:
# min, median, p90 and max in ms, and the count.
set -u
usage="usage: measure_sound_timing.sh OLD-BUILD NEW-BUILD [ROUNDS]"
old=$(readlink -f "${1:?$usage}")
new=$(readlink -f "${2:?$usage}")
rounds=${3:-3}
tools=$(readlink -f "${TOOLS:-$new/tests/benchmarks}")
floor_latency=${FLOOR_LATENCY:-128/48000}
rest=${REST:-5}
idle_rounds=${IDLE_ROUNDS:-2}
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
here=$(dirname "$(readlink -f "$0")")
"$here/../../scripts/install-deps.sh" --measure --check || exit 1
for file in "$old/klavion" "$new/klavion" "$tools/key_to_sound" "$tools/tone_on_key"; do
    [ -x "$file" ] || { echo "missing: $file" >&2; exit 1; }
done
source "$here/../e2e/stage.sh"
start_x --no-wm
mkdir -p "$work/config" "$work/notes" && export XDG_CONFIG_HOME=$work/config

# The programs, by name: the title of the window to type into and how to
# start one. Another build or sink is one more line here and one more name
# in the lists below.
start_program() {  # NAME: sets app and title; the program's output goes to $work/NAME.log
    local synth=(--output synth --soundfont "$soundfont")
    title=Korvath
    case $1 in
        floor) "$tools/tone_on_key" "$floor_latency" & app=$!; title="Tone on key" ;;
        new-pipewire) KLAVION_AUDIO=pipewire "$new/klavion" "${synth[@]}" & app=$! ;;
        new-pulseaudio) KLAVION_AUDIO=pulseaudio "$new/klavion" "${synth[@]}" & app=$! ;;
        old) "$old/klavion" "${synth[@]}" & app=$! ;;
    esac >"$work/$1.log" 2>&1
}
on_pipewire=(floor new-pipewire new-pulseaudio old)
on_pulseaudio=(new-pulseaudio old)
# Those that must reach PipeWire itself rather than through its pulse server.
native=" floor new-pipewire "

# Whether the program has a connection of its own to the PipeWire daemon.
plays_natively() { pw-cli ls Client 2>/dev/null | grep -q "pipewire.sec.pid = \"$1\""; }

# SERVER NAME: starts the program on the server that runs and waits for its
# window (and, where it must, for its own PipeWire stream). A program that
# ends first is said and started once more (now and then one cannot reach
# the X server at its start); one that runs without the stream it must have
# is "not available", and is not tried again.
unavailable=" "
run_program() {
    local server=$1 name=$2 try
    if [[ $unavailable == *" $server.$name "* ]]; then
        echo "$server $name: not available"
        return 1
    fi
    for try in 1 2; do
        start_program "$name"
        wait_for 15 shown_or_ended "$app" "$title"
        if ! kill -0 "$app" 2>/dev/null; then
            wait "$app"
            echo "$server $name: ended before it played (status $?): $(head -n 2 "$work/$name.log" | tr '\n' ' ')"
            continue
        fi
        if shown "$title" && { [[ $native != *" $name "* ]] || wait_for 5 plays_natively "$app"; }; then
            sleep 1  # the synthesizer's soundfont loads after the window shows
            return 0
        fi
        echo "$server $name: not available"
        unavailable+="$server.$name "
        stop_program
        return 1
    done
    return 1
}
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
shown_or_ended() { ! kill -0 "$1" 2>/dev/null || shown "$2"; }

# The session ends as it would at a logout, and takes its socket along: one
# killed leaves the socket for the next session's clients to find too soon.
stop_pipewire() {
    local pid
    kill "$pipewire_pulse_pid" "$wireplumber_pid" "$pipewire_pid" 2>/dev/null
    for pid in "$pipewire_pulse_pid" "$wireplumber_pid" "$pipewire_pid"; do wait "$pid" 2>/dev/null; done
}

stop_program() { kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; }

sound_timing() {  # SERVER NAME ROUND
    local server=$1 name=$2 round=$3 out
    run_program "$server" "$name" || return
    out=$("$tools/key_to_sound" "$title" g --source klavion_test.monitor --warm 8 --rested 2 --rest "$rest" \
          --seed "$round")
    grep '^warm ' <<<"$out" | cut -d' ' -f2 >>"$work/notes/$server.$name.warm"
    grep '^rested ' <<<"$out" | cut -d' ' -f2 >>"$work/notes/$server.$name.rested"
    echo "$server $name $(grep -v -e '^warm ' -e '^rested ' <<<"$out" | tr '\n' ' ')"
    stop_program
}

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
percent() { awk -v t="$1" -v h="$ticks" 'BEGIN {printf "%.2f", 100 * t / h / 10}'; }

idle_cost() {  # NAME (none: the servers alone)
    local name=$1 b_app=0 b_pw b_pulse a_app=0 a_pw a_pulse
    if [ "$name" != none ]; then
        run_program pipewire "$name" || return
        "$tools/key_to_sound" "$title" g --source klavion_test.monitor --warm 1 --rested 0 >/dev/null
        sleep 5  # 7 s after the key: its note has died away and the stream rests
        b_app=$(cpu_ticks "$app")
    fi
    b_pw=$(cpu_ticks "$pipewire_pid"); b_pulse=$(cpu_ticks "$pipewire_pulse_pid")
    sleep 10
    [ "$name" != none ] && a_app=$(cpu_ticks "$app")
    a_pw=$(cpu_ticks "$pipewire_pid"); a_pulse=$(cpu_ticks "$pipewire_pulse_pid")
    local line="$name $(percent $((a_app - b_app))) $(percent $((a_pw - b_pw))) $(percent $((a_pulse - b_pulse)))"
    echo "$line" >>"$work/notes/idle"
    echo "idle: $line"
    [ "$name" != none ] && stop_program
}

# "min median p90 max n" of the numbers in FILE, as key_to_sound sums up.
spread() {
    [ -s "$1" ] || { echo "- - - - 0"; return; }
    sort -g "$1" | awk '{v[NR - 1] = $1} END {printf "%.2f %.2f %.2f %.2f %d", v[0], v[int(NR / 2)], v[int(NR * 9 / 10)], v[NR - 1], NR}'
}

echo "== key press to first audible sample (ms): $rounds rounds, 8 warm notes and 2 after ${rest} s of silence each"
for round in $(seq "$rounds"); do
    start_pipewire
    for name in "${on_pipewire[@]}"; do sound_timing pipewire "$name" "$round"; done
    stop_pipewire
    start_pulse
    for name in "${on_pulseaudio[@]}"; do sound_timing pulseaudio "$name" "$round"; done
    kill_pulse
done

start_pipewire
echo "== on PipeWire, % of one core over 10 s (one tick, 0.10 %), 5 s after the last sound:" \
     "program, pipewire, pipewire-pulse"
for round in $(seq "$idle_rounds"); do
    for name in none floor new-pipewire new-pulseaudio old; do idle_cost "$name"; done
done

echo
echo "== key press to first audible sample (ms), all rounds"
printf '%-11s %-15s | %-36s | %s\n' server program "warm: min median p90 max n" "after a rest: min median p90 max n"
for server in pipewire pulseaudio; do
    list=on_$server[@]
    for name in "${!list}"; do
        printf '%-11s %-15s | %-36s | %s\n' "$server" "$name" "$(spread "$work/notes/$server.$name.warm")" \
            "$(spread "$work/notes/$server.$name.rested")"
    done
done
echo
echo "== on PipeWire while the program rests, % of one core: median over rounds (min-max)"
printf '%-15s %-18s %-18s %s\n' program program pipewire pipewire-pulse
for name in none floor new-pipewire new-pulseaudio old; do
    grep -q "^$name " "$work/notes/idle" || { printf '%-15s not available\n' "$name"; continue; }
    row=$(printf '%-15s' "$name")
    for column in 2 3 4; do
        grep "^$name " "$work/notes/idle" | cut -d' ' -f$column >"$work/notes/column"
        row+=$(sort -g "$work/notes/column" | awk '{v[NR - 1] = $1} END {printf " %-18s", sprintf("%.2f (%.2f-%.2f)", v[int(NR / 2)], v[0], v[NR - 1])}')
    done
    echo "$row"
done
