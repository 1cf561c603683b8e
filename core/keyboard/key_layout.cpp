#include "core/keyboard/key_layout.h"

#include <cctype>

#include "core/keyboard/letter_table.h"

namespace klavion::keyboard {

namespace {

constexpr int WhiteWidth = 240, WhiteHeight = 1050, WhiteTop = 120;
constexpr int BlackWidth = 195, BlackHeight = 600, BlackTop = 105;
constexpr int Margin = 105;

// Position of a white key counted from the left, 0 for key 5.
int WhiteNumber(int whiteKey)
{
    int number = 0;
    for (int key = FirstKey; key < whiteKey; ++key)
        number += IsBlackKey(key) ? 0 : 1;
    return number;
}

}  // namespace

KeyRect KeyGeometry(int key)
{
    if (!IsBlackKey(key))
        return {Margin + WhiteWidth * WhiteNumber(key), WhiteTop, WhiteWidth, WhiteHeight};
    // A black key starts 105 twips left of the boundary between its white
    // neighbours, so it sits slightly left of centre.
    return {WhiteWidth * (WhiteNumber(key - 1) + 1), BlackTop, BlackWidth, BlackHeight};
}

int KeyAt(int x, int y)
{
    for (int pass = 0; pass < 2; ++pass) {
        const bool black = pass == 0;
        for (int key = FirstKey; key <= LastKey; ++key) {
            if (IsBlackKey(key) == black && KeyGeometry(key).Contains(x, y))
                return key;
        }
    }
    return NoKey;
}

std::string NoteName(int note)
{
    static constexpr const char* Names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const int octave = note / 12 - 1;
    return std::string(Names[note % 12]) + std::to_string(octave);
}

std::string KeyCaption(int key)
{
    for (const LetterKey& letter : LetterTable) {
        if (letter.key == key)
            return std::string(1, static_cast<char>(std::tolower(letter.keyCode)));
    }
    return {};
}

}  // namespace klavion::keyboard
