#!/bin/bash
# Bad input and missing pieces, against the real program in a real X server:
# each case must start (or exit as designed), never crash, leave the window on
# the screen, keep the settings file intact but for what the exit writes, and
# say no more on stderr than one line per fault. The last case kills the X
# server under the program while a key sounds on JACK, heard through
# jack_midi_dump.
#
#   tests/e2e/faults.sh path/to/klavion
set -u
klavion=$(readlink -f "${1:?usage: faults.sh path/to/klavion}")
here=$(dirname "$(readlink -f "$0")")
source "$here/stage.sh"
source "$here/midi_monitor.sh"
start_x
start_jack
emptybin=$work/emptybin && mkdir -p "$emptybin"
sf2=$work/sf2 && mkdir -p "$sf2"
: >"$sf2/empty.sf2"
head -c 4096 /usr/share/sounds/sf2/default-GM.sf2 >"$sf2/truncated.sf2"
head -c 65536 /dev/urandom >"$sf2/noise.sf2"
unprivileged=nobody
skipped=()

# The permission cases run the program as another user, who may not be able
# to enter the checkout (a home folder of mode 700, say): they get copies of
# what they need in the work folder, which everybody can read: the program
# and the JACK port process it starts from beside itself.
install -m 755 "$(dirname "$klavion")/klavion-jack-port" "$work/klavion-jack-port"
install -m 755 "$klavion" "$work/klavion" && klavion=$work/klavion
if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]*) ]]; then
    install -m 644 "${BASH_REMATCH[1]}" "$work/lsan.supp"
    export LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$work/lsan.supp}
fi
can_run_unprivileged() {
    [ "$(id -u)" -ne 0 ] || setpriv --reuid="$unprivileged" --regid=nogroup --clear-groups test -x "$klavion"
}

# Lines of the settings file that are not the exit's own: "Top", "Left",
# their section header and blank lines are left out of the comparison.
others() { grep -a -v -E '^(Top|Left)=|^\[Velmora\]\r?$|^\r?$' "$1" 2>/dev/null; }

# run_case NAME LINES USER [VAR=VALUE...]
#   LINES: how many lines stderr may hold; USER: root, or nobody for a case
#   that needs file modes to count (run as the caller when that is not root).
#   The settings folder is $case_dir/config, filled beforehand by the caller.
run_case() {
    local name=$1 lines=$2 user=$3; shift 3
    local action=${case_action:-} check=${case_check:-}
    case_action="" case_check=""
    local dir=$case_dir run=$case_dir/run
    mkdir -m 700 -p "$run"
    [ "$user" = root ] || [ "$(id -u)" -ne 0 ] || chown "$unprivileged" "$run"
    local conf=$dir/config/Korvath.conf before=$dir/before.conf
    [ -f "$conf" ] && cp -p "$conf" "$before"
    local -a as=()
    [ "$user" = root ] || [ "$(id -u)" -ne 0 ] || as=(setpriv --reuid="$unprivileged" --regid=nogroup --clear-groups)
    "${as[@]}" env HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$run" PATH="$emptybin" \
        KLAVION_MIDI_OUT=none "$@" "$klavion" 2>"$dir/stderr" >/dev/null &
    local app=$! window klavion_log=$dir/stderr
    pids+=($app)
    if ! wait_for 10 sh -c "xdotool search --all --onlyvisible --pid $app --name Korvath >/dev/null 2>&1"; then
        fail "$name: no window"; kill -9 $app 2>/dev/null; show_stderr; return
    fi
    window=$(find_window $app)
    local geometry
    geometry=$(client_origin "$window")
    [ -n "$action" ] && "$action" "$app" "$window"
    end_klavion close 0 "$name" || return
    local said
    said=$(grep -c . "$dir/stderr")
    local problems=""
    [ "$said" -le "$lines" ] || problems+=" $said stderr lines (at most $lines);"
    read -r x y <<<"$geometry"
    { [ "$x" -ge 0 ] && [ "$x" -lt 1280 ] && [ "$y" -ge 0 ] && [ "$y" -lt 1024 ]; } || problems+=" window at $x,$y;"
    if [ -e "$before" ]; then
        cmp -s <(others "$before") <(others "$conf") || problems+=" settings file changed beyond Top and Left;"
        [ "$(stat -c %a "$before")" = "$(stat -c %a "$conf")" ] || problems+=" settings file mode changed;"
    fi
    if [ -z "$problems" ]; then pass "$name (stderr: $(head -c 120 "$dir/stderr" | tr '\n' ' '))"; else
        fail "$name:$problems"; sed 's/^/    /' "$dir/stderr"; fi
    [ -z "$check" ] || "$check" "$name" "$dir"
}

n=0
new_case() { n=$((n + 1)); case_dir=$work/case$n; mkdir -p "$case_dir/config"; chmod 755 "$case_dir"; }
settings() { printf '%b' "$1" >"$case_dir/config/Korvath.conf"; }

# --- sound and MIDI output ----------------------------------------------------
new_case; run_case "built-in synthesizer with a sound device" 0 root KLAVION_MIDI_OUT=synth
new_case; run_case "no sound device" 1 root KLAVION_MIDI_OUT=synth JACK_DEFAULT_SERVER=klavion-no-such-server
new_case; run_case "no soundfont" 1 root KLAVION_MIDI_OUT=synth KLAVION_SOUNDFONT=/nonexistent/gm.sf2
for kind in empty truncated noise; do
    new_case; run_case "$kind soundfont" 1 root KLAVION_MIDI_OUT=synth KLAVION_SOUNDFONT="$sf2/$kind.sf2"
done
new_case; run_case "jack without a server" 1 root KLAVION_MIDI_OUT=jack JACK_DEFAULT_SERVER=klavion-no-such-server
new_case; run_case "alsa without a sequencer" 1 root KLAVION_MIDI_OUT=alsa
new_case; run_case "unknown output" 1 root KLAVION_MIDI_OUT=bogus

# --- the settings file ----------------------------------------------------------
new_case; settings ""; run_case "empty settings file" 0 root
new_case; head -c 65536 /dev/urandom >"$case_dir/config/Korvath.conf"; run_case "binary garbage settings file" 0 root
new_case; { printf '[Other]\nkept=1\n'; yes "a long line of someone else's settings, kept as it is" | head -c 10M; } \
    >"$case_dir/config/Korvath.conf"; run_case "10 MB settings file" 0 root
for value in "1e40" "nan" "inf" "" " 12 " "0x10" "1,5"; do
    new_case; settings "; mine\n[Velmora]\nTop=$value\nLeft=$value\n[Other]\nkept=1\n"
    run_case "Top and Left \"$value\"" 0 root
done

# Files written by other editors and systems: the stored position is used and
# no second group is added.
one_group() {
    [ "$(grep -a -c 'Velmora\]' "$2/config/Korvath.conf")" -eq 1 ] || fail "$1: a second [Velmora] group was added"
}
byte_order_mark_kept() {
    one_group "$@"
    [ "$(head -c 3 "$2/config/Korvath.conf" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$1: the byte-order mark was lost"
}
only_carriage_returns() {
    one_group "$@"
    ! grep -q $'\n' <(tr -d -c '\n' <"$2/config/Korvath.conf") || fail "$1: line feeds were written into a CR file"
}
new_case; settings "\xEF\xBB\xBF[Velmora]\nTop=1350\nLeft=2400\n[Other]\nkept=1\n"; case_check=byte_order_mark_kept
run_case "settings file with a byte-order mark" 0 root
new_case; settings "[Other]\rkept=1\r[Velmora]\rTop=1350\rLeft=2400\r"; case_check=only_carriage_returns
run_case "settings file with CR line ends" 0 root
new_case; settings "[Velmora] ; the piano\nTop=1350\nLeft=2400\n"; case_check=one_group
run_case "a comment after the group header" 0 root

# A FIFO would block the start-up, a device would be read without end: both
# give the defaults and one line, and stay as they are.
still_a_fifo() { [ -p "$2/config/Korvath.conf" ] || fail "$1: the FIFO was replaced"; }
new_case; mkfifo "$case_dir/config/Korvath.conf"; case_check=still_a_fifo
run_case "settings file is a FIFO" 1 root
still_a_link() { [ "$(readlink "$2/config/Korvath.conf")" = /dev/zero ] || fail "$1: the link was replaced"; }
new_case; ln -s /dev/zero "$case_dir/config/Korvath.conf"; case_check=still_a_link
run_case "settings file is a link to a device" 1 root

# A full disk at exit: the save fails, says so once, and the file keeps every
# byte. Needs a small file system of its own (root can mount one).
if mount -t tmpfs -o size=64k klavion-full "$work/full" 2>/dev/null || { mkdir -p "$work/full" &&
    mount -t tmpfs -o size=64k klavion-full "$work/full" 2>/dev/null; }; then
    new_case; rmdir "$case_dir/config"; ln -s "$work/full" "$case_dir/config"
    { printf '[Other]\n'; for i in $(seq 60); do printf 'key%02d=a value of another program, kept as it is\n' "$i"; done
      printf '[Velmora]\nTop=1350\nLeft=2400\n'; } >"$work/full/Korvath.conf"
    cp "$work/full/Korvath.conf" "$work/full-before.conf"
    dd if=/dev/zero of="$work/full/filler" bs=1k count=1000 2>/dev/null
    unchanged_bytes() { cmp -s "$work/full-before.conf" "$2/config/Korvath.conf" || fail "$1: the settings file changed"; }
    case_check=unchanged_bytes
    run_case "a full disk at exit" 1 root
    grep -q "cannot save the settings" "$case_dir/stderr" || fail "a full disk at exit: no line says the save failed"
    umount "$work/full"
else
    skipped+=("a full disk at exit (cannot mount a tmpfs here)")
fi

# --- permissions (as an unprivileged user: root ignores file modes) ------------
if ! can_run_unprivileged; then
    skipped+=("the permission cases (user $unprivileged cannot run $klavion)")
else
new_case; settings "[Velmora]\nTop=1350\nLeft=2400\n"; chmod 000 "$case_dir/config/Korvath.conf"
run_case "unreadable settings file" 1 "$unprivileged"
new_case; settings "[Velmora]\nTop=1350\nLeft=2400\n"; chmod 444 "$case_dir/config/Korvath.conf"
chmod 755 "$case_dir/config"; run_case "settings file and folder not writable" 1 "$unprivileged"
no_file_written() { [ ! -e "$2/config/Korvath.conf" ] || fail "$1: a settings file appeared"; }
new_case; chmod 755 "$case_dir/config"; case_check=no_file_written
run_case "settings folder not writable" 1 "$unprivileged"
fi

# --- the desktop cannot open links ------------------------------------------------
click_link_without_opener() {
    local app=$1 window=$2 ox oy
    open_about "$window" "$app" || { fail "no xdg-open: the About dialog did not open"; return; }
    read -r ox oy < <(client_origin "$(about_window "$app")")
    xdotool mousemove $((ox + 115)) $((oy + 252)) click 1   # the first web link
    if wait_for 10 sh -c "xdotool search --all --onlyvisible --pid $app --name '^Web Access$' >/dev/null 2>&1"; then
        pass "no xdg-open: the Web Access message shows"
    else
        fail "no xdg-open: no Web Access message"
    fi
    local box
    box=$(xdotool search --all --onlyvisible --pid "$app" --name '^Web Access$' | head -n 1)
    [ -n "$box" ] && xdotool windowactivate --sync "$box" key Return
    wait_for 5 sh -c "! xdotool search --all --onlyvisible --pid $app --name '^Web Access$' >/dev/null 2>&1" ||
        fail "no xdg-open: Return did not close the Web Access message"
    xdotool mousemove $((ox + 284)) $((oy + 326)) click 1   # OK
    wait_for 5 about_gone "$app" ||
        fail "no xdg-open: OK did not close the About dialog"
}
new_case; case_action=click_link_without_opener; run_case "no xdg-open" 0 root

# --- no display at all (ssh without -X, a display left behind) -----------------
no_display() {
    local name=$1 expected=$2 said=$3; shift 3
    new_case; mkdir -m 700 "$case_dir/run"
    (cd "$case_dir" && ulimit -c unlimited 2>/dev/null
     exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$case_dir" XDG_CONFIG_HOME="$case_dir/config" \
        XDG_RUNTIME_DIR="$case_dir/run" "$@" >"$case_dir/stdout" 2>"$case_dir/stderr" </dev/null)
    local status=$? problems=""
    [ $status -eq "$expected" ] || problems+=" exit status $status, $expected expected;"
    if [ -n "$said" ]; then
        [ "$(cat "$case_dir/stderr")" = "$said" ] || problems+=" stderr is not the one line expected;"
    else
        [ -s "$case_dir/stdout" ] && [ ! -s "$case_dir/stderr" ] || problems+=" no answer on stdout alone;"
    fi
    ls "$case_dir"/core* >/dev/null 2>&1 && problems+=" a core file;"
    if [ -z "$problems" ]; then pass "$name"; else fail "$name:$problems"; sed 's/^/    /' "$case_dir/stderr"; fi
}
no_line="klavion: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are unset or unreachable)"
no_display "no display: said in one line" 1 "$no_line" "$klavion"
no_display "a display that does not answer" 1 "$no_line" DISPLAY=:97 "$klavion"
no_display "a Wayland display that does not answer" 1 "$no_line" WAYLAND_DISPLAY=wayland-97 "$klavion"
no_display "--help without a display" 0 "" "$klavion" --help
no_display "--version without a display" 0 "" "$klavion" --version

# --- the display goes -------------------------------------------------------------
# Last: it takes the suite's X server with it. When the connection to the
# display breaks, Qt says so and ends the program with exit(1), past the
# exit sequence; a note held on the JACK port must still be released there.
display_dies_while_a_key_holds() {
    local name="the X server dies while a key holds (--output jack)"
    start_monitor
    new_case; mkdir -m 700 "$case_dir/run"
    local from before=$failures
    from=$(mark)
    HOME=$case_dir XDG_CONFIG_HOME=$case_dir/config XDG_RUNTIME_DIR=$case_dir/run \
        start_klavion --output jack --connect dump:input || return
    xdotool keydown g
    wait_for 5 heard_at_least $((from + 3)) || { fail "$name: the held key did not sound"; return; }
    end_klavion display 1 "$name (Qt's exit(1) expected)" || return
    grep -q "The X11 connection broke" "$work/klavion.log" || fail "$name: no word from Qt of the broken connection"
    expect_messages "$name: the note is released on the monitor" "$from" "cd 00
bd 0a 40
9d 3c 64
9d 3c 00"
    [ "$failures" -eq "$before" ] || sed 's/^/    /' "$work/klavion.log"
}
display_dies_while_a_key_holds

echo "$failures case(s) failed"
[ "$failures" -eq 0 ] || exit 1
skip_if_any "${skipped[@]}"
