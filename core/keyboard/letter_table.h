#pragma once
// The 25 letters of the computer keyboard that play keys: column by column on
// a QWERTY keyboard (Q A Z, W S X, ...), each playing the next F, G, A, C or
// D; with Shift alone, the black key a semitone up.

namespace klavion::keyboard {

// Modifier state bits of a key notification.
constexpr int ShiftState = 1;
constexpr int CtrlState = 2;
constexpr int AltState = 4;

struct LetterKey {
    int keyCode;     // virtual-key code: the upper-case character
    int key;         // key index played without Shift
    int shiftedKey;  // with Shift alone: always key + 1
};

constexpr LetterKey LetterTable[25] = {
    {'Q', 5, 6},   {'A', 7, 8},   {'Z', 9, 10},  {'W', 12, 13}, {'S', 14, 15}, {'X', 17, 18}, {'E', 19, 20},
    {'D', 21, 22}, {'C', 24, 25}, {'R', 26, 27}, {'F', 29, 30}, {'V', 31, 32}, {'T', 33, 34}, {'G', 36, 37},
    {'B', 38, 39}, {'Y', 41, 42}, {'H', 43, 44}, {'N', 45, 46}, {'U', 48, 49}, {'J', 50, 51}, {'M', 53, 54},
    {'I', 55, 56}, {'K', 57, 58}, {'O', 60, 61}, {'L', 62, 63},
};

// The key a key-down plays, or -1. Only Shift on its own selects the black
// key; Ctrl or Alt, with or without Shift, play the white one.
constexpr int KeyForLetter(int keyCode, int modifiers)
{
    for (const LetterKey& letter : LetterTable) {
        if (letter.keyCode == keyCode)
            return modifiers == ShiftState ? letter.shiftedKey : letter.key;
    }
    return -1;
}

}  // namespace klavion::keyboard
