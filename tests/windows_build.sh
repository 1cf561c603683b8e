#!/bin/bash
# Builds the core (midi/, controls/, keyboard/), the application room (app/)
# and the Windows MIDI mapper output with the Windows cross compiler, and
# links them into a small program that starts, plays a note through the
# mapper and exits (tests/windows/play_one_note.cpp), so that those rooms stay
# free of Qt and POSIX and the Windows output keeps compiling.
#
#   tests/windows_build.sh SOURCE-FOLDER
set -eu
source_dir=$(readlink -f "${1:?usage: windows_build.sh SOURCE-FOLDER}")
cxx=${KLAVION_WINDOWS_CXX:-x86_64-w64-mingw32-g++-posix}
command -v "$cxx" >/dev/null || { echo "$cxx not found (scripts/install-deps.sh --test installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rooms=(midi controls keyboard app)
sources=("$source_dir/tests/windows/play_one_note.cpp" "$source_dir/outputs/winmm_output.cpp")
for room in "${rooms[@]}"; do sources+=("$source_dir/$room"/*.cpp); done
# The version as the build states it; these sources only need it to compile.
version=(-DKLAVION_VERSION='"0.0"' -DKLAVION_VERSION_MAJOR=0 -DKLAVION_VERSION_MINOR=0 -DKLAVION_VERSION_PATCH=0)
"$cxx" -std=c++20 -Wall -Wextra -Werror "${version[@]}" -I"$source_dir" "${sources[@]}" -o "$work/play_one_note.exe" \
    -static -lwinmm
echo "built for Windows with $cxx: ${rooms[*]} and outputs/winmm_output.cpp"
file "$work/play_one_note.exe" 2>/dev/null | sed 's/^[^:]*: /  /' || true
