#!/bin/bash
# Builds the core (midi/, controls/, keyboard/) and the Windows MIDI mapper
# output with the Windows cross compiler, and links them into a small program
# that plays a note through the mapper, so that the core stays free of Qt and
# POSIX and the Windows output keeps compiling.
#
#   tests/windows_build.sh SOURCE-FOLDER
set -eu
source_dir=$(readlink -f "${1:?usage: windows_build.sh SOURCE-FOLDER}")
cxx=${KLAVION_WINDOWS_CXX:-x86_64-w64-mingw32-g++-posix}
command -v "$cxx" >/dev/null || { echo "$cxx not found (scripts/install-deps.sh --test installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/play_one_note.cpp" <<'PROGRAM'
#include <string>

#include "controls/midi_engine.h"
#include "keyboard/input_mapping.h"
#include "outputs/winmm_output.h"

namespace {
struct NoKeys {
    void SetKeyPressed(int, bool) {}
};
}  // namespace

int main()
{
    using namespace klavion;
    controls::MidiEngine engine([] {
        std::string error;
        return outputs::OpenWinmmOutput(&error);
    });
    engine.catalogue.Fill();
    engine.port.OpenMidiOut();
    engine.controls.Assign(controls::Control::Channel, controls::StartChannel);
    NoKeys keys;
    keyboard::NoteEngine<NoKeys> notes(engine.port, engine.state, keys);
    keyboard::InputMapping<NoKeys> input(notes);
    input.KeyDown('G', 0);
    input.KeyUp();
    engine.port.CloseMidiOut();
    return 0;
}
PROGRAM

sources=("$work/play_one_note.cpp" "$source_dir"/midi/*.cpp "$source_dir"/controls/*.cpp "$source_dir"/keyboard/*.cpp
         "$source_dir/outputs/winmm_output.cpp")
"$cxx" -std=c++20 -Wall -Wextra -Werror -I"$source_dir" "${sources[@]}" -o "$work/play_one_note.exe" -static -lwinmm
echo "built for Windows with $cxx: $(cd "$source_dir" && printf '%s ' midi/*.cpp controls/*.cpp keyboard/*.cpp outputs/winmm_output.cpp)"
file "$work/play_one_note.exe" 2>/dev/null | sed 's/^[^:]*: /  /' || true
