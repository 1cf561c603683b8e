# Shared by the end-to-end and measuring scripts (sourced after stage.sh, not
# run): where the program's windows stand on the screen, and its About
# dialog.

# Client-area origin of a window (default: $window) on the screen, as "x y".
client_origin() {
    # Without a window, xwininfo would wait for a click that never comes.
    [ -n "${1:-$window}" ] || { echo "no window to take the origin of" >&2; return 1; }
    xwininfo -id "${1:-$window}" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

# Outer (frame) corner of a window (default: $window): its client origin less
# the decoration's offset, as "x y".
frame_origin() {
    xwininfo -id "${1:-$window}" | awk '/Absolute upper-left X/ {ax=$4} /Absolute upper-left Y/ {ay=$4}
        /Relative upper-left X/ {rx=$4} /Relative upper-left Y/ {ry=$4} END {print ax - rx, ay - ry}'
}

# frame_at X Y [WINDOW]: the window's outer corner stands at X,Y (after a
# move, once the window manager has carried it out).
frame_at() { [ "$(frame_origin "${3:-$window}")" = "$1 $2" ]; }

# The About dialog of the program running as PID: its window, or nothing.
about_title='^   Korvath software$'
about_window() { xdotool search --all --onlyvisible --pid "$1" --name "$about_title" 2>/dev/null | head -n 1; }
about_shown() { [ -n "$(about_window "$1")" ]; }
about_gone() { ! about_shown "$1"; }

# open_about WINDOW PID: clicks the banner of the main window WINDOW; true
# once the dialog shows.
open_about() {
    local ox oy
    read -r ox oy < <(client_origin "$1")
    xdotool mousemove $((ox + 450)) $((oy + 20)) click 1
    wait_for 10 about_shown "$2"
}

# The version the program says it is ("klavion 1.0"), asked without a
# display.
klavion_version() { env -u DISPLAY "$1" --version 2>/dev/null; }
