#!/bin/bash
# The Windows program under wine, in a private X server with a small window
# manager and a wine prefix of its own:
#   - the core's and the application's tests, cross-built;
#   - the program itself, played with xdotool, heard through a stand-in
#     winmm.dll beside it that records every call (recording_winmm.cpp)
#     and plays what the suite feeds the MIDI input;
#   - the program at 96, 120, 144 and 192 dpi, its windows measured against
#     the layouts and photographed;
#   - the manifest and the version information in the program and the
#     installer;
#   - what a screen reader reads of it through MSAA (screen_reader.sh);
#   - the installer, run silently, and the uninstaller.
#
#   [KLAVION_SHOTS=FOLDER] tests/windows/run.sh BUILD-WINDOWS-FOLDER
# scripts/build-windows.sh --tests made the folder. The screenshots (the
# window at 96, 120 and 192 dpi, the About dialog over it at 120, a key lit
# by the MIDI input beside a held one, and the input's menu) go to
# KLAVION_SHOTS when it is set, else they go with the suite's other files.
# Everything it starts it stops again; it exits non-zero when a case fails.
set -u
out=$(readlink -f "${1:?usage: run.sh BUILD-WINDOWS-FOLDER}")
here=$(dirname "$(readlink -f "$0")")
source "$here/../e2e/stage.sh"
start_x
# No Mono or Gecko to offer, no menu entries written into this machine's
# desktop.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
stop_wine() { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; }
trap 'stop_wine; cleanup' EXIT
# Stopped from outside, as by a time limit: a failure, with the program's last words.
trap 'fail "the suite was stopped${app:+ (the program last started: pid $app)}"; show_stderr; exit 1' TERM INT
# The prefix is made when wine answers from its registry; wineboot's own
# status and words are kept to say why when it is not.
wineboot -i >"$work/wineboot.log" 2>&1; booted=$?
if ! wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' /v CurrentVersion >/dev/null 2>&1; then
    echo "wine could not make its prefix (wineboot ended with status $booted):"; tail -n 20 "$work/wineboot.log"
    exit 1
fi
[ "$booted" = 0 ] || { echo "wineboot ended with status $booted, yet the prefix answers:"; tail -n 5 "$work/wineboot.log"; }

# --- the tests of the core, the application and the Windows front-end -----------
for suite in klavion_core_tests klavion_app_tests klavion_win32_tests; do
    if said=$(wine "$out/cross/tests/$suite.exe" 2>&1); then
        pass "$suite under wine: $(grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' <<<"$said")"
    else
        fail "$suite under wine"; grep -E "FAILED|Failure" -A4 <<<"$said" | head -40
    fi
done

# --- the program, heard through the stand-in winmm.dll ----------------------------
mkdir -p "$work/app"
cp "$out/cross/klavion.exe" "$out/cross/tests/winmm/winmm.dll" "$work/app/"
midi_log=$work/midi.log
stderr_log=$klavion_log  # where end_klavion judges and shows what the program said
registry='HKCU\Software\VB and VBA Program Settings\Korvath\Velmora'
app=""
window=""

# The main window of the program running as PID. Wine gives every X window
# it makes the pid of the process it belongs to (_NET_WM_PID), which is the
# pid of the wine command started here: a window an earlier start left on the
# screen never counts for this one.
main_window_of() { xdotool search --all --onlyvisible --pid "$1" --name "^Korvath's Klavion" 2>/dev/null | head -n 1; }
main_window_shown() { [ -n "$(main_window_of "$app")" ]; }
# The program started last still runs, as this shell's child (the stage's
# `ours`): once it has ended, its pid alone may name another process. It is
# not among the pids the clean-up kills for that reason; wine's end (the
# clean-up's stop_wine) ends it, if a case left it running.
app_runs() { ours "$app"; }

# What there is to see when the window does not come: the program's X
# windows whether mapped or not, the window manager, the wine processes and
# where they wait, and what the program asked of the stand-in.
not_shown_why() {
    local w
    echo "    the program's X windows:"
    for w in $(xdotool search --all --pid "$app" 2>/dev/null); do
        echo "      $w \"$(xdotool getwindowname "$w" 2>/dev/null)\" $(xwininfo -id "$w" | grep -o 'Map State: .*')"
    done
    local wm; wm=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*')
    [ -n "$wm" ] && xwininfo -id "$wm" >/dev/null 2>&1 && echo "    the window manager is there" ||
        echo "    the window manager has gone"
    echo "    wine's processes in the suite's prefix:"
    local pid
    for pid in $(pgrep -f '\.exe|wineserver'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            ps -o pid=,stat=,wchan:24=,etime=,args= -p "$pid" | sed 's/^/      /'
    done
    echo "    the stand-in heard:"; tail -n 5 "$midi_log" | sed 's/^/      /'
}
start_klavion() {  # the program from $1 (default: the copy beside the stand-in)
    local exe=${1:-$work/app/klavion.exe}
    # Every start follows the judged end of the one before.
    if [ -n "$app" ] && app_runs; then
        fail "the program started before still runs: killed"; ps -o pid,ppid,stat,lstart,args -p "$app" | sed 's/^/    /'
        kill -9 "$app"; wait "$app" 2>/dev/null
    fi
    : >"$midi_log"; : >"$midi_log.in"; : >"$stderr_log"
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winmm=n,b" KLAVION_MIDI_LOG=$(winepath -w "$midi_log" 2>/dev/null) \
        wine "$exe" >/dev/null 2>"$stderr_log" & app=$!
    window=""
    if ! wait_for 30 main_window_shown; then
        fail "the window did not appear (the program $(kill -0 "$app" 2>/dev/null && echo runs || echo has ended);" \
            "windows shown: $(xdotool search --onlyvisible --name . 2>/dev/null | xargs -r -n 1 xdotool getwindowname | paste -sd '|'))"
        show_stderr; not_shown_why; app_runs && kill -9 "$app"; wait "$app" 2>/dev/null
        return 1
    fi
    window=$(main_window_of "$app")
    activate "$window" "the new window"
}
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# activate WINDOW WHAT: WINDOW made the active one. Wine takes the keyboard
# focus from the window manager's word a moment later, and shows that
# nowhere outside: keys sent before it would be lost.
activate() {
    xdotool windowactivate --sync "$1" 2>/dev/null
    wait_for 5 is_active "$1" || fail "$2 becomes active"
    sleep 0.3
}

# end_app HOW STATUS WHAT [SAID...]: ends the program as end_klavion does
# (HOW, the exit STATUS expected, the case WHAT), and then its stderr must
# hold nothing but lines with one of SAID in them, the words the case
# expects it to say: nothing at all unless told. Says ok when so.
end_app() {
    local how=$1 status=$2 what=$3 others; shift 3
    end_klavion "$how" "$status" "$what" || return 1
    if [ $# -eq 0 ]; then others=$(cat "$stderr_log"); else
        others=$(grep -v -F -f <(printf '%s\n' "$@") "$stderr_log"); fi
    [ -z "$others" ] && { pass "$what ($how, status $status)"; return 0; }
    fail "$what: its stderr says what it should not:"; sed 's/^/    /' <<<"$others"; return 1
}

# The program's menus on the screen: each is an X window of its process
# beside the main window. The pointer is first moved off the window, where
# it cannot raise a tooltip, another window of the process.
menus_shown() { [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -eq $(($1 + 1)) ]; }
open_menu() {  # the window's menu, from the keyboard; true once it shows
    xdotool mousemove 1270 1010 key --clearmodifiers shift+F10
    wait_for 10 menus_shown 1 || { fail "Shift+F10 opens the window's menu"; return 1; }
}
submenu() {  # KEY: the submenu KEY chooses; true once it shows
    xdotool key "$1"
    wait_for 5 menus_shown 2 || { fail "\"$1\" opens its submenu"; return 1; }
}
menus_closed() { wait_for 5 menus_shown 0 || { fail "the menus close"; return 1; }; }

# What the stand-in heard, less its opens and closes and the input's lines.
heard() { grep -v '^open\|^refused open\|^close\|^in ' "$midi_log"; }
source "$here/../e2e/heard_messages.sh"
# click X Y: a click at a point of the window's client area.
click() { local ox oy; read -r ox oy < <(client_origin); xdotool mousemove $((ox + $1)) $((oy + $2)) click 1; }

wine reg delete "$registry" /f >/dev/null 2>&1
start_klavion || exit 1
[ "$(head -n 1 "$midi_log")" = "open mapper" ] && pass "the start-up opens the MIDI mapper" ||
    fail "the start-up opens the MIDI mapper: $(head -n 1 "$midi_log")"
expect_messages "the start-up sends program 0 and the pan centre on channel 14" 0 "cd 00
bd 0a 40"

from=$(mark); xdotool keydown g; sleep 0.3
expect_messages "a held G plays middle C at velocity 100" "$from" "9d 3c 64"
from=$(mark); xdotool keyup g
expect_messages "its release" "$from" "9d 3c 00"

from=$(mark); xdotool keydown shift+g; sleep 0.3; xdotool keyup g; xdotool keyup shift
expect_messages "Shift with G plays the black key above" "$from" "9d 3d 64
9d 3d 00"

# A key let go while Alt is held still ends its note.
from=$(mark); xdotool keydown g; sleep 0.3; xdotool keydown alt; xdotool keyup g
expect_messages "a key let go with Alt held is released" "$from" "9d 3c 64
9d 3c 00"
xdotool keyup alt; xdotool key Escape; sleep 0.3  # Alt alone opens the window's menu mode

# A drag across three keys (C, C#, D of the first octave shown) and a drop.
read -r ox oy < <(client_origin)
from=$(mark)
xdotool mousemove $((ox + 2 + 79)) $((oy + 41 + 62)) mousedown 1
sleep 0.2; xdotool mousemove $((ox + 2 + 86)) $((oy + 41 + 25))
sleep 0.2; xdotool mousemove $((ox + 2 + 95)) $((oy + 41 + 62))
sleep 0.2; xdotool mouseup 1
expect_messages "a drag across three keys and its drop" "$from" "9d 24 64
9d 25 64
9d 26 64
9d 24 00
9d 25 00
9d 26 00"

# The instrument bar's right arrow: the next program, in the caption too.
from=$(mark); click 370 27
expect_messages "the instrument arrow sends the next program" "$from" "cd 01"
wait_for 5 sh -c "xdotool getwindowname $window | grep -q 'Bright Acoustic Piano'" &&
    pass "the caption names the instrument" || fail "the caption names the instrument: $(xdotool getwindowname "$window")"

# The instrument bar's thumb (at program 1, by the left arrow), dragged to
# the right: nothing while it moves, then one program change for where it is
# let go. The program takes its input in the order it comes: G played after
# the release ends what the moves and the release sent.
heard_since() { since "$1" | grep -qx "$2"; }  # FROM LINE
read -r ox oy < <(client_origin)
from=$(mark)
xdotool mousemove $((ox + 322)) $((oy + 27)) mousedown 1
for x in 330 338 346; do sleep 0.2; xdotool mousemove $((ox + x)) $((oy + 27)); done
sleep 0.3
xdotool mouseup 1 key g
wait_for 5 heard_since "$from" "9d 3c 00" || fail "G, played after the thumb is let go, sounds and ends"
dragged=$(since "$from")
let_go=$(head -n 1 <<<"$dragged")
[[ $let_go =~ ^cd\ [0-9a-f]{2}$ && $let_go != "cd 01" && $(tail -n +2 <<<"$dragged") = $'9d 3c 64\n9d 3c 00' ]] &&
    pass "a dragged thumb sends nothing while it moves, and one program change where it is let go" ||
    fail "a dragged thumb sends one program change where it is let go, then G: $(tr '\n' ' ' <<<"$dragged")"

# The banner opens the About dialog; Esc closes it.
if open_about "$window" "$app"; then
    pass "the banner opens the About dialog"
    xdotool key Escape
    wait_for 5 about_gone "$app" && pass "Esc closes the About dialog" || fail "Esc closes the About dialog"
else
    fail "the banner opens the About dialog"
fi

# The bar that had the keyboard has it again once the dialog has closed, and
# once the window is active again after another program's: the arrow keys
# move it at once. The instrument bar has it since its arrow was clicked,
# at the program where its thumb was let go.
program=$((16#${let_go#cd }))
program_after() { printf 'cd %02x' $((program + $1)); }  # N steps to the right
activate "$window" "the window, after the About dialog"
from=$(mark); xdotool key Right
expect_messages "the right arrow moves the bar that has the keyboard after the About dialog" "$from" "$(program_after 1)"
# xmessage names no pid on its window: it is found by the name given it.
xmessage -name klavion-other -geometry +700+600 "another program" 2>/dev/null & other=$!
other_window() { xdotool search --onlyvisible --classname '^klavion-other$' 2>/dev/null | head -n 1; }
if wait_for 10 sh -c "xdotool search --onlyvisible --classname '^klavion-other$' >/dev/null 2>&1"; then
    activate "$(other_window)" "another program's window"
else
    fail "xmessage shows its window"
fi
activate "$window" "the window, after another program's"
from=$(mark); xdotool key Right
expect_messages "and after another program's window was active" "$from" "$(program_after 2)"
kill "$other" 2>/dev/null; wait "$other" 2>/dev/null
xdotool windowminimize --sync "$window" 2>/dev/null
# Minimized by the window manager's word: wine, which keeps the window's
# state, learns of it a moment later.
wait_for 5 sh -c "xprop -id $window WM_STATE 2>/dev/null | grep -q 'window state: Iconic'" ||
    fail "the window is minimized"; sleep 0.5
activate "$window" "the window, minimized and restored"
from=$(mark); xdotool key Right
expect_messages "and after the window was minimized and restored" "$from" "$(program_after 3)"

# The exit picture, clicked while G is held, ends the program: the note is
# released before the MIDI mapper closes, and the position is saved.
activate "$window" "the window"
from=$(mark); xdotool keydown g; sleep 0.3
click 557 20
end_app itself 0 "the exit picture ends the program"
xdotool keyup g
expect_messages "a note held at the exit is released" "$from" "9d 3c 64
9d 3c 00"
[ "$(tail -n 1 "$midi_log")" = close ] && pass "the MIDI mapper is closed at the end" || fail "the MIDI mapper is closed"
saved() { wine reg query "$registry" /v "$1" 2>/dev/null | tr -d '\r' | awk -v key="$1" '$1 == key {print $3}'; }
top=$(saved Top); left=$(saved Left)
[ -n "$top" ] && [ -n "$left" ] && pass "the position is saved in the registry (Top $top, Left $left)" ||
    fail "the position is saved in the registry"

# A position stored there places the window; a close saves it again.
wine reg add "$registry" /v Top /t REG_SZ /d 3000 /f >/dev/null 2>&1
wine reg add "$registry" /v Left /t REG_SZ /d 4500 /f >/dev/null 2>&1
# Once in many runs the window has come up at Left 600 with Top 3000: this
# tells a write that did not land from a position the program moved.
[ "$(saved Top)/$(saved Left)" = 3000/4500 ] ||
    fail "the registry holds the position just stored: $(saved Top)/$(saved Left)"
start_klavion || exit 1
read -r ox oy < <(client_origin)
[ "$ox" -ge 300 ] && [ "$ox" -lt 320 ] && [ "$oy" -ge 200 ] && [ "$oy" -lt 250 ] &&
    pass "the stored position places the window" || fail "the stored position places the window: client at $ox $oy"
# Put aside meanwhile: what the close leaves there is what it saved.
wine reg add "$registry" /v Top /t REG_SZ /d 0 /f >/dev/null 2>&1
wine reg add "$registry" /v Left /t REG_SZ /d 0 /f >/dev/null 2>&1
end_app close 0 "a close ends the program"
position="$(saved Top)/$(saved Left)"
[ "$position" = 3000/4500 ] && pass "the close saves the position it was given" ||
    fail "the close saves the position it was given: $position (and now $(saved Top)/$(saved Left))"

# The session ending (log off, shut down) ends the program as a close does;
# wine ends the process once the window has answered, with status 0.
wine reg delete "$registry" /f >/dev/null 2>&1
start_klavion || exit 1
from=$(mark); xdotool keydown g; sleep 0.3
wineboot --end-session >"$work/end-session.log" 2>&1 ||
    { fail "wineboot --end-session ended with status $?"; cat "$work/end-session.log"; }
end_app itself 0 "the end of the session ends the program"
xdotool keyup g
expect_messages "a note held as the session ends is released" "$from" "9d 3c 64
9d 3c 00"
[ "$(tail -n 1 "$midi_log")" = close ] && [ "$(saved Top)/$(saved Left)" = 900/600 ] &&
    pass "and closes the MIDI mapper and saves the position" ||
    fail "and closes the MIDI mapper and saves the position: $(tail -n 1 "$midi_log"), $(saved Top)/$(saved Left)"

# The screen around the program's windows (the rest is black), into
# KLAVION_SHOTS when it is set, else with the suite's other files.
shots=${KLAVION_SHOTS:-$work/shots}
mkdir -p "$shots"
shoot() { import -window root "$work/screen.png" && convert "$work/screen.png" -trim +repage "$shots/$1.png"; }

# --- where the notes go, and where they come in from ------------------------------
source "$here/devices.sh"
source "$here/inputs.sh"
source "$here/screen_reader.sh"

# --- the program at other DPIs ------------------------------------------------------
# Wine takes the DPI from the user's desktop settings when the program starts.
set_dpi() {
    stop_wine
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
# The windows' client areas as they are meant to be, written out here rather
# than read from the layouts, so that a wrong layout cannot agree with
# itself: the main window 8670 x 1935 twips, the About dialog 5025 x 5145.
# An inch is 1440 twips, so a pixel is 15 twips at 96 dpi, 12 at 120, 10 at
# 144 and 7.5 at 192; in pixels (a half, as 722.5 at 120 dpi, may be rounded
# either way):
sizes='
96  578x129  335x343
120 723x161  419x429
144 867x194  503x515
192 1156x258 670x686'
client_size() { [ -n "$1" ] && xwininfo -id "$1" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w, h}'; }
# near A B: within a pixel (the window system rounds too).
near() { [ $(($1 - $2)) -le 1 ] && [ $(($2 - $1)) -le 1 ]; }
expect_size() {  # WHAT WINDOW WIDTHxHEIGHT DPI
    local width height
    read -r width height < <(client_size "$2")
    near "$width" "${3%x*}" && near "$height" "${3#*x}" &&
        pass "$1 at $4 dpi is ${width}x$height, as it should be" ||
        fail "$1 at $4 dpi is ${width}x$height, not $3"
}
# The About dialog, a tool window with a modal frame, has its frame drawn by
# wine rather than by the window manager: its X window is the whole dialog,
# the client area and a frame of a few pixels with a small caption above.
expect_framed_size() {  # WHAT WINDOW WIDTHxHEIGHT DPI
    local width height
    read -r width height < <(client_size "$2")
    local frame_width=$((width - ${3%x*})) frame_height=$((height - ${3#*x}))
    [ "$frame_width" -ge 0 ] && [ "$frame_width" -le 12 ] && [ "$frame_height" -ge 0 ] &&
        [ "$frame_height" -le $((12 + 24 * $4 / 96)) ] &&
        pass "$1 at $4 dpi is ${width}x$height: $3 as it should be, in its frame" ||
        fail "$1 at $4 dpi is ${width}x$height, not $3 in a frame"
}

# Read from its own descriptor: wine, started in the loop, reads the standard input.
while read -r -u 3 dpi main_size about_size; do
    [ -n "$dpi" ] || continue
    set_dpi "$dpi"
    start_klavion || continue
    expect_size "the main window" "$window" "$main_size" "$dpi"
    case $dpi in 96 | 120 | 192) shoot "main-$dpi-dpi" ;; esac
    read -r ox oy < <(client_origin)
    xdotool mousemove $((ox + 450 * dpi / 96)) $((oy + 20 * dpi / 96)) click 1
    if wait_for 10 about_shown "$app"; then
        expect_framed_size "the About dialog" "$(about_window "$app")" "$about_size" "$dpi"
        [ "$dpi" = 120 ] && shoot "about-120-dpi"
        xdotool key Return
        wait_for 5 about_gone "$app" && pass "Enter closes the About dialog at $dpi dpi" ||
            fail "Enter closes the About dialog at $dpi dpi"
    else
        fail "the banner opens the About dialog at $dpi dpi"
    fi
    end_app close 0 "a close ends the program at $dpi dpi"
done 3<<<"$sizes"
set_dpi 96
[ -n "${KLAVION_SHOTS:-}" ] && echo "  the screenshots are in $shots"

# --- what Windows reads from the files ------------------------------------------------
version=$(sed -n 's/^project(klavion VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
resources() { x86_64-w64-mingw32-windres -i "$1" -O rc 2>/dev/null | tr -d '\r'; }
program=$(resources "$out/cross/klavion.exe")
grep -q '^1 24 /\* RT_MANIFEST \*/' <<<"$program" && grep -q 'PerMonitorV2, PerMonitor' <<<"$program" &&
    grep -q 'true/pm' <<<"$program" && grep -q 'Microsoft.Windows.Common-Controls' <<<"$program" &&
    pass "the program's manifest asks for per-monitor DPI awareness and Common Controls 6" ||
    fail "the program's manifest asks for per-monitor DPI awareness and Common Controls 6"
setup=$(ls "$out"/klavion-*-setup.exe | head -n 1)
for file in "$out/cross/klavion.exe" "$setup"; do
    said=$(resources "$file")
    grep -q "VALUE \"ProductName\", \"Klavion\"" <<<"$said" && grep -q "VALUE \"CompanyName\", \"Korvath\"" <<<"$said" &&
        grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$said" &&
        grep -q "FILEVERSION $(awk -F. '{printf "%d, %d, %d, %d", $1, $2, $3, $4}' <<<"$version")" <<<"$said" &&
        pass "$(basename "$file") says it is Klavion $version by Korvath" ||
        fail "$(basename "$file") says it is Klavion $version by Korvath: $(grep -E 'VALUE|FILEVERSION' <<<"$said")"
done

# --- the installer ---------------------------------------------------------------
installed="$WINEPREFIX/drive_c/Program Files/Klavion"
wine "$setup" /S >/dev/null 2>&1 || fail "the silent installer ended with status $?"
wait_for 30 test -f "$installed/klavion.exe" && pass "the silent installer installs under Program Files" ||
    fail "the silent installer installs under Program Files"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Klavion' /v DisplayName >/dev/null 2>&1 &&
    pass "it is listed for removal" || fail "it is listed for removal"
if start_klavion "$installed/klavion.exe"; then
    pass "the installed program starts"
    # With wine's own winmm, on a machine without a sound card: wine's ALSA
    # driver says so, and the program that it runs without sound.
    end_app close 0 "the installed program" "ALSA lib " "klavion: cannot open the MIDI mapper: "
fi
wine "$installed/uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller ended with status $?"
wait_for 30 sh -c "[ ! -e '$installed/klavion.exe' ]" && pass "the uninstaller removes it" ||
    fail "the uninstaller removes it"

echo "$failures case(s) failed"
[ "$failures" -eq 0 ]
