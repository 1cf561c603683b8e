# Shared by the end-to-end scripts (sourced, not run): a private X server with
# a small window manager and a JACK server with the dummy driver, helpers to
# wait for things, and a cleanup that stops everything started here.
work=$(mktemp -d)
chmod 755 "$work"
pids=()
failures=0

# ours PID: the process PID, started by this shell, has not ended. A bare
# `kill -0` would also be true of a stranger that took over the number of one
# of ours long ended: on a busy machine numbers come round within minutes,
# and the clean-up must not kill another user's work.
ours() { [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$BASHPID" ]; }
gone() { ! ours "$1"; }

cleanup() {
    local pid alive live=()
    for pid in "${pids[@]}"; do ours "$pid" && live+=("$pid"); done
    for pid in "${live[@]}"; do kill "$pid" 2>/dev/null; done
    # A JACK server killed before it has cleaned up leaves its entry in the
    # shared registry, and the registry holds only a few: give it time.
    for _ in $(seq 40); do
        alive=0
        for pid in "${live[@]}"; do ours "$pid" && alive=1; done
        [ $alive -eq 0 ] && break
        sleep 0.05
    done
    for pid in "${live[@]}"; do ours "$pid" && kill -9 "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# Polls a command every 50 ms for up to `seconds`.
wait_for() {
    local seconds=$1; shift
    # By the clock, not by tries: checks that are slow themselves (a JACK
    # client meeting a wedged server) must not stretch the wait many times
    # over, into the suite's own time limit.
    local deadline=$((${EPOCHREALTIME/[.,]/} + seconds * 1000000))  # microseconds
    while :; do
        "$@" && return 0
        [ "${EPOCHREALTIME/[.,]/}" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# menus_open [PID]: how many menus of the program (default: $app) are on the
# screen: its windows that are mapped and placed by itself (override-redirect),
# as popup menus are, less its tooltips, which are too.
menus_open() {
    local w n=0
    for w in $(xdotool search --onlyvisible --pid "${1:-$app}" 2>/dev/null); do
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
            ! xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && n=$((n + 1))
    done
    echo "$n"
}
menus_at_least() { [ "$(menus_open "$2")" -ge "$1" ]; }
# menu_shows [PID] [MENUS]: true once the program's menu is on the screen
# (MENUS 2: and a submenu of it), 10 s at most. The menu shows when the lists
# it offers have been gathered, which a loaded machine can make slow.
menu_shows() { wait_for 10 menus_at_least "${2:-1}" "${1:-$app}"; }

# menu_choose WHAT KEY CHOICE: with the menu of $app just asked for (a right
# click), opens its submenu KEY once the menu shows, then presses CHOICE (one
# or more keys) once the submenu shows; the case WHAT fails when either does
# not show.
menu_choose() {
    menu_shows || { fail "$1: the menu did not show"; return 1; }
    xdotool key "$2"
    menu_shows "$app" 2 || { fail "$1: the submenu under \"$2\" did not show"; return 1; }
    xdotool key $3
}

# start_x [--no-wm]: a window manager unless told otherwise. Xvfb picks a
# free display itself and names it once it takes connections (-displayfd),
# so suites running side by side never share one.
start_x() {
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.display" 2>"$work/xvfb.log" & x_pid=$!; pids+=($x_pid)
    wait_for 10 test -s "$work/xvfb.display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    display=$(head -n 1 "$work/xvfb.display")
    export DISPLAY=:$display
    mkdir -p "$work/home"
    [ "${1:-}" = --no-wm ] && return
    HOME=$work/home openbox >"$work/openbox.log" 2>&1 & local wm=$!; pids+=($wm)
    # A window mapped while the window manager is still starting can be left
    # unmapped by it: wait until it has announced itself on the root window.
    wait_for 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        { echo "openbox did not start$(kill -0 $wm 2>/dev/null || echo ' (it ended)') on $DISPLAY:"; cat "$work/openbox.log"
          echo "Xvfb$(kill -0 "$x_pid" 2>/dev/null && echo ' runs' || echo ' has ended'):"; cat "$work/xvfb.log"
          ls -la /tmp/.X11-unix/ 2>&1 | sed 's/^/    /'; exit 1; }
}

# start_jack [PERIOD-FRAMES]: 256 unless told. The server runs synchronously
# (-S): a client late for its cycle on a loaded machine makes the cycle late
# rather than lose what the client wrote in it, which the default mode does;
# the suite checks the program's messages, not the machine's timing.
start_jack() {
    # Entries that servers killed earlier left behind fill the registry ("Too
    # many servers already active"); with no server of ours running they are
    # all stale.
    if ! pgrep -u "$(id -u)" -x 'jackd|jackdmp' >/dev/null; then
        find /dev/shm -maxdepth 1 -user "$(id -u)" -name 'jack*' -delete 2>/dev/null
    fi
    export JACK_NO_START_SERVER=1
    # While another suite's server runs they stay, and the registry frees a
    # dead server's entry only to a server of the same name: the suites take
    # their names from a few, the first that no running server has. A server
    # started again later in the suite keeps the name, which the program it
    # plays for has in its environment.
    local names=${jack_name:-$(seq -f 'klavion-e2e-%g' 8)} name
    for name in $names; do
        pgrep -u "$(id -u)" -f -- "-n $name -d " >/dev/null && continue
        # Left by a server of this name killed earlier: a client of the same
        # name on the new server would take its stale semaphore over, and
        # every cycle would then wait seconds for it.
        rm -f /dev/shm/jack_sem.*_"$name"_* /dev/shm/jack_"$name"_*
        jackd ${JACKD_REALTIME:---no-realtime} ${JACKD_OPTIONS--S} -n "$name" -d dummy -r 48000 -p "${1:-256}" >"$work/jackd.log" 2>&1 & jack_pid=$!; pids+=($jack_pid)
        export JACK_DEFAULT_SERVER=$name
        wait_for 10 sh -c "jack_lsp system:playback_1 >/dev/null 2>&1 || ! kill -0 $jack_pid 2>/dev/null"
        jack_lsp system:playback_1 >/dev/null 2>&1 && { jack_name=$name; return; }
        # Another suite took the name meanwhile: the next one.
        grep -v "Too many servers" "$work/jackd.log" | grep -q "already active" && [ -z "${jack_name:-}" ] && continue
        break
    done
    echo "jackd did not start"; cat "$work/jackd.log"; exit 1
}

stop_jack() {
    kill "$jack_pid" 2>/dev/null
    wait_for 10 sh -c "! kill -0 $jack_pid 2>/dev/null" || fail "the JACK server did not end within 10 s"
}

# start_pulse [MODULE-ARGUMENTS...]: a PulseAudio server with one null sink,
# "klavion_test", whose socket is in $work/run, the runtime folder that the
# programs started here are given.
start_pulse() {
    mkdir -p "$work/run" "$work/pulse-home" && chmod 700 "$work/run"
    XDG_RUNTIME_DIR=$work/run HOME=$work/pulse-home pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        --load="module-null-sink sink_name=klavion_test" --load="module-native-protocol-unix auth-anonymous=1" \
        "$@" >>"$work/pulse.log" 2>&1 & pulse_pid=$!; pids+=($pulse_pid)
    wait_for 10 test -S "$work/run/pulse/native" || { echo "pulseaudio did not start"; cat "$work/pulse.log"; exit 1; }
    export XDG_RUNTIME_DIR=$work/run
}

# kill_pulse: the server ends as a crash would, leaving its socket behind.
kill_pulse() {
    kill -9 "$pulse_pid" 2>/dev/null
    wait "$pulse_pid" 2>/dev/null
    rm -f "$work/run/pulse/native" "$work/run/pulse/pid"
}

# kill_x: the X server ends as a crash would, and every client's connection
# to it breaks.
kill_x() {
    kill -9 "$x_pid" 2>/dev/null
    wait "$x_pid" 2>/dev/null
}

# start_pipewire: a private PipeWire session, as a desktop has one: a session
# bus, the PipeWire server, WirePlumber and PipeWire's PulseAudio server, all
# in $work/run, the runtime folder that the programs started here are given.
# Its one sink is the null sink "klavion_test", made by the session's own
# configuration (tests/pipewire_session, which also leaves the quantum to the
# streams on a virtual machine); it returns once WirePlumber has made that
# sink the default. Called again after kill_pipewire, it starts the session
# again on the same bus and folder.
pipewire_session=$(cd "$(dirname "${BASH_SOURCE[0]}")/../pipewire_session" && pwd)
start_pipewire() {
    mkdir -p "$work/run" "$work/pipewire-home" && chmod 700 "$work/run"
    local bus=unix:path=$work/run/bus
    local session=(env -u DISPLAY -u PIPEWIRE_REMOTE -u PIPEWIRE_CONFIG_DIR -u XDG_STATE_HOME
                   XDG_RUNTIME_DIR="$work/run" HOME="$work/pipewire-home" XDG_CONFIG_HOME="$pipewire_session"
                   DBUS_SESSION_BUS_ADDRESS="$bus")
    if [ -z "${session_bus_pid:-}" ]; then
        "${session[@]}" dbus-daemon --session --nofork --address="$bus" >>"$work/dbus.log" 2>&1 &
        session_bus_pid=$!; pids+=($session_bus_pid)
        wait_for 10 test -S "$work/run/bus" || { echo "dbus-daemon did not start"; cat "$work/dbus.log"; exit 1; }
    fi
    "${session[@]}" pipewire >>"$work/pipewire.log" 2>&1 & pipewire_pid=$!; pids+=($pipewire_pid)
    wait_for 10 test -S "$work/run/pipewire-0" || { echo "pipewire did not start"; cat "$work/pipewire.log"; exit 1; }
    "${session[@]}" wireplumber >>"$work/wireplumber.log" 2>&1 & wireplumber_pid=$!; pids+=($wireplumber_pid)
    "${session[@]}" pipewire-pulse >>"$work/pipewire-pulse.log" 2>&1 & pipewire_pulse_pid=$!
    pids+=($pipewire_pulse_pid)
    export XDG_RUNTIME_DIR=$work/run
    wait_for 10 sh -c 'pw-metadata 0 default.audio.sink 2>/dev/null | grep -q klavion_test' ||
        { echo "WirePlumber did not make the test sink the default"; cat "$work/wireplumber.log"; exit 1; }
    wait_for 10 test -S "$work/run/pulse/native" ||
        { echo "pipewire-pulse did not start"; cat "$work/pipewire-pulse.log"; exit 1; }
}

# kill_pipewire: the server ends as a crash would, leaving its sockets behind;
# its session manager and PulseAudio server, which live on it, end with it.
kill_pipewire() {
    kill -9 "$pipewire_pid" 2>/dev/null
    wait "$pipewire_pid" 2>/dev/null
    for pid in "$wireplumber_pid" "$pipewire_pulse_pid"; do
        wait_for 5 sh -c "! kill -0 $pid 2>/dev/null" || kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -f "$work/run/pulse/native" "$work/run/pulse/pid"
    # Its sockets stay behind too: a start that found them would not wait for
    # the new server, and its session manager would find nobody there.
    rm -f "$work/run/pipewire-0" "$work/run/pipewire-0.lock" \
        "$work/run/pipewire-0-manager" "$work/run/pipewire-0-manager.lock"
}

# skip REASON: the suite cannot run here; it says why in one line and tells
# ctest so (exit 77, the suites' SKIP_RETURN_CODE).
skip() { echo "SKIP: $*"; exit 77; }
# skip_if_any [REASON...]: the end of a suite whose cases that ran passed:
# skipped, with the reasons, when one or more of its cases could not run.
skip_if_any() { [ $# -eq 0 ] && exit 0; local IFS=';'; skip "$*"; }

# Every start of the program is matched by a judged end. The suites start it
# as $app, with its window as $window and its stderr in $klavion_log (each
# start overwrites it; the clean-up deletes it, so a failure shows it here).
klavion_log=$work/klavion.log

# A report of AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer or
# ThreadSanitizer in a file.
sanitizer_said() {
    grep -q -E '^(==[0-9]+==)?(ERROR|WARNING): [A-Za-z]*Sanitizer|runtime error: |^SUMMARY: [A-Za-z]*Sanitizer' "$1" 2>/dev/null
}

# end_klavion HOW [STATUS] [WHAT]: ends $app the way the case says and judges
# how it ended.
#   HOW: close (Alt+F4 on $window), TERM, INT, HUP or another signal's name,
#        display (the X server dies under it), or itself (it is to end on its
#        own, nothing is done).
#   It must end within 10 s, with STATUS (0 unless told), and its stderr must
#   hold no sanitizer report; otherwise the case WHAT fails, showing the last
#   lines of stderr. A program that does not end is killed. Returns non-zero
#   when the end was not the one expected.
#   Another instance, or a program whose stderr goes elsewhere, is judged
#   the same way with the variables given for the call
#   (`app=PID window=ID klavion_log=FILE end_klavion close`, or as locals of
#   the calling function).
end_klavion() {
    local how=$1 expected=${2:-0} what=${3:-the program}
    case $how in
        close) xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null ;;
        display) kill_x ;;
        itself) ;;
        *) kill -s "$how" "$app" 2>/dev/null ;;
    esac
    if ! wait_for 10 gone "$app"; then
        fail "$what did not end ($how) within 10 s"; ours "$app" && kill -9 "$app"; wait "$app" 2>/dev/null
        show_stderr; return 1
    fi
    wait "$app"; local status=$? problems=""
    [ "$status" -eq "$expected" ] || problems+=" exit status $status, $expected expected;"
    sanitizer_said "$klavion_log" && problems+=" a sanitizer report on stderr;"
    [ -z "$problems" ] && return 0
    fail "$what ended ($how):$problems"; show_stderr; return 1
}

# The last lines the program wrote on stderr, indented.
show_stderr() { tail -n "${1:-25}" "$klavion_log" 2>/dev/null | sed 's/^/    /'; }

# The program's visible main window, once it is there.
find_window() { xdotool search --all --onlyvisible --pid "$1" --name Korvath 2>/dev/null | head -n 1; }

source "$(dirname "${BASH_SOURCE[0]}")/on_screen.sh"
