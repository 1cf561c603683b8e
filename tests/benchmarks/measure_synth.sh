#!/bin/bash
# Measures the built-in synthesizer with a big soundfont (FluidR3_GM from
# fluid-soundfont-gm), two builds side by side, interleaved A B A B, and the
# yardsticks beside them, on a private Xvfb without a window manager and a
# JACK server with the dummy driver:
#   - the longest hold-up of the window's event loop while a key is tapped
#     every 20 ms from the moment the window is mapped (hold_up),
#   - the program's own memory (RssAnon) 3 s after the start, against a plain
#     plain `fluidsynth -a jack -m jack` holding the same soundfont,
#   - exec to window mapped, against a Qt Widgets program with one label,
#   - JACK periods missed (64-frame periods) while the soundfont loads and
#     keys are tapped, against the same time with no program,
#   - key press to note-on on the JACK graph (`--output jack`), against
#     jack-keyboard.
#
#   tests/benchmarks/measure_synth.sh OLD-BUILD NEW-BUILD [ROUNDS]
# Each figure prints one line per run; medians are the reader's to take.
set -u
old=$(readlink -f "${1:?usage: measure_synth.sh OLD-BUILD NEW-BUILD [ROUNDS]}")
new=$(readlink -f "${2:?usage: measure_synth.sh OLD-BUILD NEW-BUILD [ROUNDS]}")
rounds=${3:-5}
tools=$new/tests/benchmarks
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
source "$(dirname "$(readlink -f "$0")")/measuring_stage.sh"

rss_anon_after() {  # SECONDS PROGRAM ARGS...: starts it, reads RssAnon, stops it
    local seconds=$1; shift
    # stdin stays open: fluidsynth's shell would end the program at its end.
    "$@" >/dev/null 2>&1 < <(sleep 60) & local app=$!
    sleep "$seconds"
    awk '/^RssAnon:/ {printf "%d", $2 / 1024}' "/proc/$app/status"
    kill "$app"; wait "$app" 2>/dev/null
}

start_jack 256
echo "== hold-up of the event loop, key tapped every 20 ms for 3 s from the map (ms)"
for round in $(seq "$rounds"); do
    echo "old $("$tools/hold_up" Korvath 3 g "$old/klavion" --output synth --soundfont "$soundfont")"
    echo "new $("$tools/hold_up" Korvath 3 g "$new/klavion" --output synth --soundfont "$soundfont")"
done

echo "== RssAnon 3 s after start (MiB)"
for round in $(seq "$rounds"); do
    echo "old $(rss_anon_after 3 "$old/klavion" --output synth --soundfont "$soundfont")" \
         "new $(rss_anon_after 3 "$new/klavion" --output synth --soundfont "$soundfont")" \
         "fluidsynth $(rss_anon_after 3 fluidsynth -a jack -m jack "$soundfont")"
done

echo "== exec to window mapped (ms)"
for round in $(seq $((rounds * 2))); do
    line=""
    for program in "old:$old/klavion" "new:$new/klavion" "one_label:$tools/one_label"; do
        name=${program%%:*} path=${program#*:}
        title=Korvath; [ "$name" = one_label ] && title="One label"
        read -r ms app < <("$tools/time_to_map" "$title" "$path" --output synth --soundfont "$soundfont")
        kill "$app"; wait_for 10 sh -c "! kill -0 $app 2>/dev/null"
        line+="$name $ms "
    done
    echo "$line"
done
stop_jack

# Realtime, as JACK is run for music: only then is a missed period the doing
# of a client rather than of whatever else the machine runs.
JACKD_REALTIME=--realtime start_jack 64
echo "== JACK periods missed in 4 s, 64-frame periods, soundfont loading and a key tapped every 20 ms"
for round in $(seq "$rounds"); do
    line=""
    for name in none old new; do
        "$tools/jack_xruns" 4 >"$work/xruns" & counter=$!
        sleep 0.2
        case $name in
            none) sleep 3.5 ;;
            old) "$tools/hold_up" Korvath 3 g "$old/klavion" --output synth --soundfont "$soundfont" >/dev/null ;;
            new) "$tools/hold_up" Korvath 3 g "$new/klavion" --output synth --soundfont "$soundfont" >/dev/null ;;
        esac
        wait "$counter"
        line+="$name $(cat "$work/xruns") "
    done
    echo "$line"
done

echo "== key press to note-on on the JACK graph, 64-frame periods (ms)"
for round in $(seq "$rounds"); do
    line=""
    for program in old new jack-keyboard; do
        case $program in
            old) "$old/klavion" --output jack >/dev/null 2>&1 & app=$!; port=klavion; title=Korvath; key=g ;;
            new) "$new/klavion" --output jack >/dev/null 2>&1 & app=$!; port=klavion; title=Korvath; key=g ;;
            jack-keyboard) jack-keyboard >/dev/null 2>&1 & app=$!; port=jack-keyboard; title=jack-keyboard; key=z ;;
        esac
        wait_for 10 sh -c "jack_lsp | grep -q '^$port'"
        sleep 1
        source_port=$(jack_lsp | grep "^$port" | head -n 1)
        line+="$program $("$tools/key_to_note" "$title" "$source_port" $key 30) | "
        kill "$app"; wait "$app" 2>/dev/null
    done
    echo "$line"
done
