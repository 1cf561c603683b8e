# Sourced by run.sh after devices.sh: what comes in on Windows' MIDI input
# devices. The stand-in winmm.dll offers "Klänge USB-MIDI" and "Busy In"
# (which refuses to open), and hands the device open every line appended to
# "$midi_log.in", through the program's callback.

feed() { printf '%s\n' "$@" >>"$midi_log.in"; }
# The input's opens, starts and closes, less the menu's tries of each device.
in_opens() { grep '^in ' "$midi_log" | grep -v 'try ' | tr '\n' ',' | sed 's/,$//'; }
# Middle C's key (G's, at the octave shown first), a point of its face below
# the black keys and above its letter, at 96 dpi; its colour as #RRGGBB.
key_colour() {
    local ox oy
    read -r ox oy < <(client_origin)
    import -window root -crop 1x1+$((ox + 305))+$((oy + 96)) -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
key_is() { [ "$(key_colour)" = "$1" ]; }
lit='#6EAAFF'  # app/design/lit_key_faces.h's white key
unlit='#FFFFFF'

# An input opens on the program's worker thread, which does one job after
# another: the start's open comes before the gathering of what a menu
# offers, so once the menu shows, whatever the start opens is open.
wine reg delete "$registry" /f >/dev/null 2>&1
start_klavion || return
open_menu || return
[ -z "$(in_opens)" ] && pass "no MIDI input device opens until one is chosen" ||
    fail "no MIDI input device opens until one is chosen: $(in_opens)"

# The menu from the keyboard: Shift+F10, then "MIDI &input"; there "&None"
# comes first, then each device by its name.
submenu i
xdotool key Down Return
menus_closed
wait_for 5 sh -c "grep -q '^in start' '$midi_log'" &&
    [ "$(in_opens)" = "in open Klänge USB-MIDI,in start" ] && pass "the menu's MIDI input opens a device by its name" ||
    fail "the menu's MIDI input opens a device by its name: $(in_opens)"
[ "$(wine reg query "$registry" /v MidiInFrom 2>/dev/null | grep -c REG_SZ)" = 1 ] &&
    remembered MidiInFrom | grep -q "USB-MIDI" && pass "the device is remembered as MidiInFrom (REG_SZ)" ||
    fail "the device is remembered as MidiInFrom: $(wine reg query "$registry" 2>&1 | tr -d '\r')"

from=$(mark); feed "93 3c 64"
expect_messages "a note that comes in is passed on unchanged" "$from" "93 3c 64"
wait_for 5 key_is "$lit" && pass "and lights its key" || fail "and lights its key: $(key_colour)"
from=$(mark); xdotool keydown g; sleep 0.3; xdotool keyup g
expect_messages "a letter key played meanwhile ends its own note and not the input's" "$from" "9d 3c 64
9d 3c 00"
key_is "$lit" && pass "and the input's key stays lit" || fail "and the input's key stays lit: $(key_colour)"
from=$(mark); feed "93 3c 00"
expect_messages "the note's end is passed on" "$from" "93 3c 00"
wait_for 5 key_is "$unlit" && pass "and puts its key out" || fail "and puts its key out: $(key_colour)"

# A key the input lights beside one held: D lit, middle C held.
feed "93 3e 64"; xdotool keydown g; sleep 0.5
shoot windows-input-keys
xdotool keyup g; feed "93 3e 00"; sleep 0.3

# The program closes while a note that came in sounds: the output ends it
# before it closes, and the input closes after.
feed "93 3c 64"; wait_for 5 key_is "$lit" || fail "a note that comes in lights its key: $(key_colour)"
end_app close 0 "the program with a note coming in" &&
    [ "$(tail -n 3 "$midi_log" | paste -sd ,)" = "93 3c 00,close,in close" ] &&
    pass "a close ends the input's note on the output, then closes the input" ||
    fail "a close ends the input's note on the output, then closes the input: $(tail -n 5 "$midi_log" | paste -sd ,)"

start_klavion || return
wait_for 5 sh -c "grep -q '^in start' '$midi_log'" &&
    [ "$(in_opens)" = "in open Klänge USB-MIDI,in start" ] && pass "the next start opens the remembered device" ||
    fail "the next start opens the remembered device: $(in_opens)"

# The menu greys a device that refuses, with its reason: choosing it does
# nothing. An open it started would come before the next menu's gathering,
# on the worker.
open_menu && submenu i
xdotool key Down; sleep 0.3  # the highlight drawn, for the picture
shoot windows-input-menu
xdotool key Down Return Escape Escape
menus_closed
open_menu && xdotool key Escape && menus_closed
grep -q '^in refused try Busy In' "$midi_log" && [ "$(in_opens)" = "in open Klänge USB-MIDI,in start" ] &&
    pass "the menu tries each device and a refusing one cannot be chosen" ||
    fail "the menu tries each device and a refusing one cannot be chosen: $(grep '^in ' "$midi_log" | paste -sd ,)"
end_app close 0 "the program with the input menu used"

# A remembered device that is not there, or that refuses: said, and
# nothing comes in.
while IFS='|' read -r device opened said; do
    wine reg add "$registry" /v MidiInFrom /t REG_SZ /d "$device" /f >/dev/null 2>&1
    start_klavion || return
    # Said once the open has been tried.
    wait_for 10 said_on_stderr "$said" && [ "$(in_opens)" = "$opened" ] && pass "a remembered \"$device\": $said" ||
        fail "a remembered \"$device\": $(in_opens); $(cat "$stderr_log")"
    end_app close 0 "the program with \"$device\" remembered" "$said"
done <<'CASES'
Gone In||the MIDI input device "Gone In" is not there; nothing comes in
Busy In|in refused open Busy In|cannot open the MIDI input device "Busy In": The device is already in use by another program; running without MIDI input
CASES
wine reg delete "$registry" /f >/dev/null 2>&1
