#!/bin/bash
# Installs what building, running and testing Klavion need on Debian 12.
# Usage: scripts/install-deps.sh [--test | --measure | --windows] [--check]
# With --check it installs nothing: it names what is missing, and fails if
# anything is.
set -euo pipefail

# The JACK 2 headers go first: installed together with FluidSynth's, apt
# would pick JACK 1 instead.
first=(libjack-jackd2-dev)
build=(cmake g++ make pkg-config qt6-base-dev libfluidsynth-dev libasound2-dev libglib2.0-dev libxcb-xkb-dev librtmidi-dev
       libpulse-dev libpipewire-0.3-dev
       timgm6mb-soundfont fonts-liberation fonts-dejavu-core fonts-blankenburg)
testing=(libgtest-dev libgmock-dev libbenchmark-dev xvfb openbox xdotool x11-utils imagemagick jackd2
         appstream desktop-file-utils g++-mingw-w64-x86-64-posix debhelper lintian x11-xkb-utils
         fluid-soundfont-gm libxcb-xtest0-dev pulseaudio pulseaudio-utils
         # A private PipeWire session for the sink's tests; not pipewire-alsa,
         # which takes pulseaudio away on Debian 12.
         pipewire pipewire-bin wireplumber pipewire-pulse pipewire-jack dbus
         wine wine64 nsis
         # A headless Wayland compositor and Qt's platform for it.
         weston qt6-wayland)

# What building the Windows program adds (scripts/build-windows.sh).
windows=(g++-mingw-w64-x86-64-posix nsis)

# What the measuring scripts in tests/benchmarks add: the yardsticks.
measuring=(fluidsynth jack-keyboard)

wanted=("${build[@]}")
[ "${1:-}" = "--test" ] && wanted+=("${testing[@]}")
[ "${1:-}" = "--measure" ] && wanted+=("${testing[@]}" "${measuring[@]}")
[ "${1:-}" = "--windows" ] && wanted+=("${windows[@]}")

missing() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

todo_first=$(missing "${first[@]}")
todo=$(missing "${wanted[@]}")
[ -z "$todo_first$todo" ] && exit 0
if [ "${2:-}" = "--check" ]; then
    echo "missing:" $todo_first $todo "(scripts/install-deps.sh ${1:-} installs them)" >&2
    exit 1
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
[ -n "$todo_first" ] && $sudo apt-get install -y -qq --no-install-recommends $todo_first
[ -n "$todo" ] && $sudo apt-get install -y -qq --no-install-recommends $todo
exit 0
