# Sourced by run.sh after inputs.sh: what a screen reader reads of the
# program through MSAA, asked by msaa_probe.exe (msaa_probe.cpp) while the
# program runs, in the same prefix.

probe() {  # its words without carriage returns, and its status
    local said status
    said=$(wine "$out/cross/tests/msaa_probe.exe" "$@" 2>&1); status=$?
    [ -z "$said" ] || printf '%s\n' "$said" | tr -d '\r'
    return $status
}
# The keys' lines of the tree: the push buttons inside the keyboard's
# object, two levels down (the pictures are push buttons one level down).
key_lines() { probe | grep '^    push button ' | sed 's/^ *//'; }
key_line() { key_lines | grep -F "\"$1\""; }
# The 60 keys at the first octave shown (octave 2), F to E, middle C (60,
# "C4") being the 32nd; written out here, not derived from the program.
keys_at_octave_2='F1 F#1 G1 G#1 A1 A#1 B1 C2 C#2 D2 D#2 E2 F2 F#2 G2 G#2 A2 A#2 B2 C3 C#3 D3 D#3 E3 F3 F#3 G3 G#3 A3 A#3
B3 C4 C#4 D4 D#4 E4 F4 F#4 G4 G#4 A4 A#4 B4 C5 C#5 D5 D#5 E5 F5 F#5 G5 G#5 A5 A#5 B5 C6 C#6 D6 D#6 E6'
keys_at_octave_3='F2 F#2 G2 G#2 A2 A#2 B2 C3 C#3 D3 D#3 E3 F3 F#3 G3 G#3 A3 A#3 B3 C4 C#4 D4 D#4 E4 F4 F#4 G4 G#4 A4 A#4
B4 C5 C#5 D5 D#5 E5 F5 F#5 G5 G#5 A5 A#5 B5 C6 C#6 D6 D#6 E6 F6 F#6 G6 G#6 A6 A#6 B6 C7 C#7 D7 D#7 E7'
# The lines the keys should have, none pressed.
unpressed_keys() { tr ' ' '\n' <<<"$1" | sed 's/.*/push button "&" action=Press/'; }
expect_keys() {  # WHAT NAMES
    local said; said=$(key_lines)
    [ "$said" = "$(unpressed_keys "$2")" ] && pass "$1" ||
        { fail "$1:"; diff <(unpressed_keys "$2") <(echo "$said") | head -n 10 | sed 's/^/    /'; }
}
key_pressed() { key_line "$1" | grep -q ' pressed'; }
none_pressed() { ! key_lines | grep -q ' pressed'; }
key_named() { key_lines | grep -qF "\"$1\""; }

wine reg delete "$registry" /f >/dev/null 2>&1
start_klavion || return
expect_keys "a screen reader finds the 60 keys as push buttons named by their notes, none pressed" "$keys_at_octave_2"

# The bars, in the Tab order, as sliders named by their captions with the
# values their labels show at a first start: channel 14 (index 13), volume
# 100, octave 2, the first instrument, the pan centre; the channel bar has
# the keyboard.
bar_lines() { probe | grep '^ *slider ' | sed 's/^ *//'; }
bars='slider "MIDI channel" value=14 focused
slider "Volume" value=100
slider "Octave" value=2
slider "Instrument" value=1
slider "Pan" value=64'
said=$(bar_lines)
[ "$said" = "$bars" ] && pass "a screen reader finds the five bars as sliders with their names and values" ||
    { fail "a screen reader finds the five bars as sliders with their names and values:"; diff <(echo "$bars") <(echo "$said") | sed 's/^/    /'; }

# Pressed while it sounds, from the letter that plays it: G, middle C.
xdotool keydown g
wait_for 5 key_pressed C4 && [ "$(key_lines | grep -c ' pressed')" = 1 ] &&
    pass "C4 reads as pressed while G is held, and no other key does" ||
    fail "C4 reads as pressed while G is held, and no other key does: $(key_lines | grep ' pressed' | paste -sd '|')"
xdotool keyup g
wait_for 5 none_pressed && pass "and no longer once it is let go" ||
    fail "C4 no longer reads as pressed once G is let go: $(key_line C4)"

# And while the MIDI input sounds it: the stand-in's first input device,
# chosen in the menu as inputs.sh does, plays middle C.
if open_menu && submenu i; then
    xdotool key Down Return
    menus_closed
    wait_for 5 sh -c "grep -q '^in start' '$midi_log'" || fail "the menu's MIDI input opens a device"
    feed "93 3c 64"
    wait_for 5 key_pressed C4 && pass "C4 reads as pressed while the MIDI input sounds it" ||
        fail "C4 reads as pressed while the MIDI input sounds it: $(key_line C4)"
    feed "93 3c 00"
    wait_for 5 none_pressed && pass "and no longer once the input ends it" ||
        fail "C4 no longer reads as pressed once the input ends it: $(key_line C4)"
fi

# The keys stand in a row: left and right of each, its neighbours.
while IFS='|' read -r key beside; do
    [ "$(probe beside "$key")" = "$beside" ] && pass "left and right of $key: $beside" ||
        fail "left and right of $key: $(probe beside "$key"), not $beside"
done <<'CASES'
C4|B3 C#4
F1|(none) F#1
E6|D#6 (none)
CASES

# Where a key stands on the screen: middle C's face, a point the suite
# knows from the window's picture (inputs.sh), is in its place and is read
# as middle C by the reader's point lookup; the key's middle is too.
read -r ox oy < <(client_origin)
read -r x y w h < <(probe place C4)
mx=$((ox + 305)) my=$((oy + 96))
[ -n "$h" ] && [ "$mx" -ge "$x" ] && [ "$mx" -lt $((x + w)) ] && [ "$my" -ge "$y" ] && [ "$my" -lt $((y + h)) ] &&
    pass "C4's place on the screen ($x $y $w $h) holds its face" ||
    fail "C4's place on the screen ($x $y $w $h) holds its face at $mx $my"
for point in "$mx $my" "$((x + w / 2)) $((y + h - 3))"; do
    # shellcheck disable=SC2086
    [ "$(probe at $point)" = 'push button "C4" action=Press' ] && pass "the point $point reads as C4" ||
        fail "the point $point reads as C4: $(probe at $point)"
done

# The default action does what a click does: the note sounds and ends.
from=$(mark); probe press C4 >/dev/null || fail "pressing C4 through MSAA: status $?"
expect_messages "pressing C4 through MSAA plays middle C" "$from" "9d 3c 64
9d 3c 00"

# Announced as a screen reader hears it, listening from outside: a key's
# state as it goes down and up.
listen() {  # SECONDS: the probe listens in the background into $work/events
    wine "$out/cross/tests/msaa_probe.exe" events "$1" >"$work/events" 2>&1 & listener=$!
    wait_for 10 grep -q '^listening' "$work/events" || fail "the probe listens for events"
}
announced() { tr -d '\r' <"$work/events" | grep -qxF "$1"; }
listen 8
xdotool keydown g; wait_for 5 announced 'state push button "C4" pressed action=Press'
xdotool keyup g; wait_for 5 announced 'state push button "C4" action=Press'
wait "$listener"
announced 'state push button "C4" pressed action=Press' && announced 'state push button "C4" action=Press' &&
    pass "C4's state is announced as G goes down and up" ||
    { fail "C4's state is announced as G goes down and up:"; sed 's/^/    /' "$work/events"; }

# A higher octave renames the keys, and says so: the octave bar is the
# third in the Tab order (channel, volume, octave).
activate "$window" "the window"
listen 8
xdotool key Tab Tab Right
wait_for 5 key_named F2  # else the case below says what there is
expect_keys "one octave up, the keys are named an octave higher" "$keys_at_octave_3"
wait_for 5 announced 'name push button "C5" action=Press'
wait_for 5 announced 'value slider "Octave" value=3 focused'
wait "$listener"
announced 'name push button "C5" action=Press' && pass "the keys' new names are announced" ||
    { fail "the keys' new names are announced:"; head -n 5 "$work/events" | sed 's/^/    /'; }
announced 'value slider "Octave" value=3 focused' && pass "and the octave bar's new value" ||
    { fail "and the octave bar's new value:"; grep -v '^name' "$work/events" | sed 's/^/    /'; }

# A value set through MSAA moves the bar as a user's move does: channel 3
# (index 2), and G plays on it, at that channel's own octave (the first, 2:
# middle C); one off the range is refused.
probe set "MIDI channel" 3 || fail "setting the channel to 3 through MSAA: status $?"
from=$(mark); xdotool keydown g; sleep 0.3; xdotool keyup g
expect_messages "the channel set to 3 through MSAA: G plays on it" "$from" "92 3c 64
92 3c 00"
for value in 0 17 x; do
    probe set "MIDI channel" "$value" && fail "the channel set to \"$value\" through MSAA is refused"
done
[ "$(bar_lines | grep '"MIDI channel"')" = 'slider "MIDI channel" value=3' ] &&
    pass "channels 0, 17 and \"x\" are refused, and the bar reads 3" ||
    fail "channels 0, 17 and \"x\" are refused, and the bar reads 3: $(bar_lines | grep '"MIDI channel"')"

# The pictures the window draws read as the buttons they work as, after its
# child windows, named as on Linux.
pictures='push button "About Klavion" action=Press
push button "Exit" action=Press'
said=$(probe | grep '^  push button ' | sed 's/^ *//')
[ "$said" = "$pictures" ] && pass "a screen reader finds the banner and the exit sign as buttons named \"About Klavion\" and \"Exit\"" ||
    { fail "a screen reader finds the banner and the exit sign as buttons:"; diff <(echo "$pictures") <(echo "$said") | sed 's/^/    /'; }

# The banner's default action opens the About dialog, as a click does. In
# it, a reader finds the texts in reading order, top to bottom (the
# author's name once, though drawn twice), the links among them by their
# captions; the OK button comes after.
version=$(sed -n 's/^project(klavion VERSION \([0-9]*\.[0-9]*\).*/\1/p' "$here/../../CMakeLists.txt")
about_texts="static text \"Klavion Synthesizer $version\"
static text \"Software criado e escrito por:\"
static text \"Korvath\"
static text \"|--- Edição 2003 ---|\"
static text \"Contato:\"
link \"korvath@example.org\" action=Jump
static text \"Copyright © 2003 Korvath\"
static text \"Para mais informações por getileza, leia a documentação do software. Gostaria de te convidar a visitar meu site:\"
link \"www.example.org\" action=Jump
link \"www.example.com\" action=Jump
static text \"Lá há outros softwares de minha autoria e muito mais =)\""
# What the shell is asked to open goes to a file: the prefix's web and
# mail handlers are a command that writes their address there.
opened=$work/opened
: >"$opened"
for scheme in https mailto; do
    wine reg add "HKCR\\$scheme\\shell\\open\\command" /ve /d "cmd.exe /c echo %1>>$(winepath -w "$opened")" /f \
        >/dev/null 2>&1 || fail "the $scheme handler is set to write down what it opens"
done
opened_has() { tr -d '\r' <"$opened" | grep -qxF "$1"; }
probe press "About Klavion" || fail "pressing \"About Klavion\" through MSAA: status $?"
if wait_for 10 about_shown "$app"; then
    pass "pressing \"About Klavion\" through MSAA opens the About dialog"
    said=$(probe dialog | grep '^  \(static text\|link\) ' | sed 's/^ *//')
    [ "$said" = "$about_texts" ] && pass "the About dialog's texts read in order, its three links as links named by their captions" ||
        { fail "the About dialog's texts read in order, its links as links:"; diff <(echo "$about_texts") <(echo "$said") | sed 's/^/    /'; }
    # A link's default action opens its address as a click does, and the
    # dialog stays open. Read from its own descriptor: wine reads the
    # standard input.
    while IFS='|' read -r -u 3 link address; do
        probe dialog press "$link" >/dev/null || fail "pressing $link through MSAA: status $?"
        wait_for 10 opened_has "$address" && about_shown "$app" && pass "pressing $link through MSAA opens $address" ||
            fail "pressing $link through MSAA opens $address: the shell was asked for $(tr -d '\r' <"$opened" | paste -sd ' ')"
    done 3<<'CASES'
www.example.com|https://www.example.com/
korvath@example.org|mailto:korvath@example.org
www.example.org|https://www.example.org/
CASES
    activate "$(about_window "$app")" "the About dialog"
    xdotool key Escape
    wait_for 5 about_gone "$app" || fail "Esc closes the About dialog opened through MSAA"
else
    fail "pressing \"About Klavion\" through MSAA opens the About dialog"
fi
end_app close 0 "the program read by a screen reader"

# The exit sign's default action ends the program as a click does: status
# 0, the MIDI mapper closed (and nothing else open: a first start).
wine reg delete "$registry" /f >/dev/null 2>&1
if start_klavion; then
    probe press Exit || fail "pressing \"Exit\" through MSAA: status $?"
    end_app itself 0 "pressing \"Exit\" through MSAA ends the program"
    [ "$(tail -n 1 "$midi_log")" = close ] && pass "and closes the MIDI mapper" ||
        fail "pressing \"Exit\" through MSAA closes the MIDI mapper: $(tail -n 1 "$midi_log")"
fi
wine reg delete "$registry" /f >/dev/null 2>&1
