# Shared by the end-to-end scripts (sourced, not run): a private X server with
# a small window manager and a JACK server with the dummy driver, helpers to
# wait for things, and a cleanup that stops everything started here.
work=$(mktemp -d)
chmod 755 "$work"
pids=()
failures=0

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    # A JACK server killed before it has cleaned up leaves its entry in the
    # shared registry, and the registry holds only a few: give it time.
    for _ in $(seq 40); do
        alive=0
        for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
        [ $alive -eq 0 ] && break
        sleep 0.05
    done
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# Polls a command every 50 ms for up to `seconds`.
wait_for() {
    local seconds=$1; shift
    local tries=$((seconds * 20))
    while [ $tries -gt 0 ]; do
        "$@" && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    return 1
}

# start_x [--no-wm]: a window manager unless told otherwise.
start_x() {
    local n
    for n in $(seq 300 399); do
        [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=$n; break; }
    done
    Xvfb :$display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
    wait_for 10 test -e /tmp/.X11-unix/X$display || { echo "Xvfb did not start"; exit 1; }
    export DISPLAY=:$display
    mkdir -p "$work/home"
    [ "${1:-}" = --no-wm ] && return
    HOME=$work/home openbox >/dev/null 2>&1 & pids+=($!)
}

# start_jack [PERIOD-FRAMES]: 256 unless told.
start_jack() {
    # Entries that servers killed earlier left behind fill the registry ("Too
    # many servers already active"); with no server of ours running they are
    # all stale.
    if ! pgrep -u "$(id -u)" -x 'jackd|jackdmp' >/dev/null; then
        find /dev/shm -maxdepth 1 -user "$(id -u)" -name 'jack*' -delete 2>/dev/null
    fi
    export JACK_DEFAULT_SERVER=klavion-e2e-$$
    export JACK_NO_START_SERVER=1
    jackd ${JACKD_REALTIME:---no-realtime} ${JACKD_OPTIONS:-} -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p "${1:-256}" >"$work/jackd.log" 2>&1 & jack_pid=$!; pids+=($jack_pid)
    wait_for 10 jack_lsp system:playback_1 >/dev/null 2>&1 || { echo "jackd did not start"; cat "$work/jackd.log"; exit 1; }
}

stop_jack() {
    kill "$jack_pid" 2>/dev/null
    wait_for 10 sh -c "! kill -0 $jack_pid 2>/dev/null"
}

# The program's visible main window, once it is there.
find_window() { xdotool search --all --onlyvisible --pid "$1" --name Korvath 2>/dev/null | head -n 1; }
