#pragma once
// The 60 keys of the on-screen keyboard, F (key index 5) to E (64). A key
// index is also the MIDI note the key sounds at transposition 0. Geometry is
// in twips inside the keyboard panel.
#include <string>

namespace klavion::keyboard {

constexpr int FirstKey = 5;
constexpr int LastKey = 64;
constexpr int KeyCount = LastKey - FirstKey + 1;
// What KeyAt gives for a point off the keys.
constexpr int NoKey = -1;

// Keyboard panel size, twips.
constexpr int PanelWidth = 8610;
constexpr int PanelHeight = 1275;

struct KeyRect {
    int left, top, width, height;
    bool Contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};

constexpr bool IsKey(int key) { return key >= FirstKey && key <= LastKey; }

// C#, D#, F#, G# and A# are black.
constexpr bool IsBlackKey(int key)
{
    switch (key % 12) {
    case 1: case 3: case 6: case 8: case 10:
        return true;
    default:
        return false;
    }
}

KeyRect KeyGeometry(int key);

// The key that owns a point of the panel; black keys lie in front of white
// ones. NoKey for the black background around the keys.
int KeyAt(int x, int y);

// The lower-case letter that plays a white key, or "" (black keys, B and E).
std::string KeyCaption(int key);

// A MIDI note's name with its octave, middle C (60) being "C4": "F#2".
std::string NoteName(int note);

}  // namespace klavion::keyboard
