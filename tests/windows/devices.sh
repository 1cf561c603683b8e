# Sourced by run.sh once the program's own cases have run: where the notes
# go on Windows. The stand-in winmm.dll offers "Wavetable Synth",
# "Klänge USB-MIDI" and "Busy Port" (which refuses to open) unless
# KLAVION_MIDI_DEVICES says otherwise.

# What the program said on its standard error (wine hands it through).
said_on_stderr() { grep -qF "$1" "$stderr_log"; }
opens() { grep '^open\|^refused open\|^close' "$midi_log" | tr '\n' ',' | sed 's/,$//'; }
remembered() { wine reg query "$registry" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"; }

# The menu from the keyboard: Shift+F10, then "&Connect to"; there "MIDI
# &Mapper" comes first, then each device by its name.
wine reg delete "$registry" /f >/dev/null 2>&1
start_klavion || return
open_menu && submenu c
: >"$midi_log"
xdotool key Down Down Return
menus_closed
wait_for 5 sh -c "grep -q '^open Klänge USB-MIDI' '$midi_log'" &&
    pass "the menu, opened from the keyboard, chooses a device by its name" ||
    fail "the menu chooses a device by its name: $(opens)"
expect_messages "the mapper closes first and the device hears the channel's instrument and pan" 0 "cd 00
bd 0a 40"
[ "$(opens)" = "close,open Klänge USB-MIDI" ] && pass "the old device closes before the new one opens" ||
    fail "the old device closes before the new one opens: $(opens)"
[ "$(wine reg query "$registry" /v MidiConnect 2>/dev/null | grep -c REG_SZ)" = 1 ] &&
    remembered MidiConnect | grep -q "USB-MIDI" && pass "the choice is remembered as MidiConnect (REG_SZ)" ||
    fail "the choice is remembered as MidiConnect: $(wine reg query "$registry" 2>&1 | tr -d '\r')"
from=$(mark); xdotool keydown g; sleep 0.3
end_app close 0 "the program with the device chosen"
xdotool keyup g
expect_messages "the chosen device plays and is released at the close" "$from" "9d 3c 64
9d 3c 00"

# The next start opens the remembered device.
start_klavion || return
[ "$(head -n 1 "$midi_log")" = "open Klänge USB-MIDI" ] && pass "the next start opens the remembered device" ||
    fail "the next start opens the remembered device: $(head -n 1 "$midi_log")"
end_app close 0 "the program with the device remembered"

# A remembered device that is not there gives the MIDI mapper, and says so.
wine reg add "$registry" /v MidiConnect /t REG_SZ /d "Gone Synth" /f >/dev/null 2>&1
start_klavion || return
[ "$(head -n 1 "$midi_log")" = "open mapper" ] && said_on_stderr 'the MIDI device "Gone Synth" is not there' &&
    pass "a remembered device that has gone gives the MIDI mapper, and says so" ||
    fail "a remembered device that has gone gives the MIDI mapper: $(head -n 1 "$midi_log"); $(cat "$stderr_log")"
end_app close 0 "the program with a remembered device gone" 'the MIDI device "Gone Synth" is not there'

# Nowhere to play: the open's failure is said in the system's words, and
# the program runs on silently. It takes its input in the order it comes:
# once the About dialog, asked for after a key, has shown, the key has done
# whatever it does.
no_mapper="cannot open the MIDI mapper: There is no MIDI output device; running without sound"
wine reg delete "$registry" /f >/dev/null 2>&1
KLAVION_MIDI_DEVICES="" start_klavion || return
said_on_stderr "$no_mapper" && pass "an open that fails is said" || fail "an open that fails is said: $(cat "$stderr_log")"
xdotool key g
if open_about "$window" "$app"; then
    [ "$(mark)" = 0 ] && pass "keys then send nothing" || fail "keys then send nothing: $(heard)"
    xdotool key Escape; wait_for 5 about_gone "$app" || fail "Esc closes the About dialog"
else
    fail "the banner opens the About dialog, without a device"
fi
end_app close 0 "the program without a device" "$no_mapper"

# The device goes while playing: said once, keys then cost nothing, and
# nothing hangs.
start_klavion || return
touch "$midi_log.gone"
from=$(mark); xdotool key g; sleep 0.3; xdotool key h
open_about "$window" "$app" || fail "the banner opens the About dialog, the device gone"
xdotool key Escape; wait_for 5 about_gone "$app" || fail "Esc closes the About dialog"
expect_messages "a device that has gone is given one message, then none" "$from" "refused 9d 3c 64"
end_app close 0 "the program with its device gone"
rm -f "$midi_log.gone"
[ "$(tail -n 1 "$midi_log")" = close ] && pass "and closes the device" || fail "and closes the device"
