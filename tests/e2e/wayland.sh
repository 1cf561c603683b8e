#!/bin/bash
# The program on Qt's Wayland platform, under a headless Weston compositor:
# a Wayland client can neither learn nor choose where its window stands, so
# the position stored by an X11 run must come through untouched, however
# the program ends (a signal, or the compositor going away), and nothing is
# said about it.
#
#   tests/e2e/wayland.sh path/to/klavion
set -u
klavion=$(readlink -f "${1:?usage: wayland.sh path/to/klavion}")
here=$(dirname "$(readlink -f "$0")")
source "$here/stage.sh"

for tool in weston; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh --test)"
done
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] ||
    skip "Qt's Wayland platform is not installed (qt6-wayland)"

mkdir -p "$work/run" && chmod 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
unset DISPLAY

# start_weston: a compositor with no screen of its own, on a socket of ours.
start_weston() {
    weston --backend=headless-backend.so --socket=klavion-e2e --idle-time=0 >"$work/weston.log" 2>&1 &
    weston_pid=$!; pids+=($weston_pid)
    wait_for 10 test -S "$work/run/klavion-e2e" || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }
    export WAYLAND_DISPLAY=klavion-e2e
}

stored=$'[Velmora]\nTop=1500\nLeft=3000\n'

# run_case NAME STATUS HOW: starts the program with the stored position, ends
# it HOW (a signal's name, or "compositor" for the compositor killed) once
# its window has drawn, and expects STATUS and the settings file unchanged.
run_case() {
    local name=$1 expected=$2 how=$3 config=$work/config-$3
    mkdir -p "$config" && printf '%s' "$stored" >"$config/Korvath.conf"
    # The protocol log shows the first buffer attached to the window's
    # surface: the window is up and has drawn, its start-up long done.
    env XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
        "$klavion" --output none --input none >"$work/klavion.log" 2>&1 & local app=$!
    if ! wait_for 15 grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$work/klavion.log"; then
        fail "$name: the window never drew"; tail -n 20 "$work/klavion.log" | sed 's/^/    /'
        kill -9 "$app" 2>/dev/null; wait "$app" 2>/dev/null; return
    fi
    if [ "$how" = compositor ]; then kill -9 "$weston_pid"; wait "$weston_pid" 2>/dev/null; how=itself; fi
    end_klavion "$how" "$expected" "$name" && pass "$name: exit status $expected"
    if [ "$(cat "$config/Korvath.conf")" = "${stored%$'\n'}" ]; then
        pass "$name: the stored position is unchanged"
    else
        fail "$name: the stored position changed:"; sed 's/^/    /' "$config/Korvath.conf"
    fi
    # Everything but the protocol log: the program has nothing to say here.
    local said
    said=$(grep -v -e '^\[' -e '^ *->' -e 'Wayland connection broke' "$work/klavion.log" | grep -v '^$')
    [ -z "$said" ] && pass "$name: nothing said" || { fail "$name: it said:"; echo "$said" | sed 's/^/    /'; }
}

start_weston
run_case "SIGTERM" 0 TERM
run_case "SIGHUP (the session ends)" 0 HUP
# Qt's Wayland platform ends the program with status 1 when its connection
# breaks, as the X11 one does.
run_case "the compositor gone" 1 compositor

echo "$failures failed"
[ "$failures" -eq 0 ]
