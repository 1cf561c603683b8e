#include <gtest/gtest.h>

#include <array>
#include <set>

#include "core/keyboard/key_layout.h"
#include "core/keyboard/letter_table.h"

namespace klavion::test {
namespace {

using namespace keyboard;

// As the keyboard is drawn, in twips inside its panel of 8610 x 1275: the
// left edge of every key, a row of twelve per octave, F to E.
constexpr int Lefts[5][12] = {
    // F   F#    G    G#    A    A#    B     C     C#    D     D#    E
    {105, 240, 345, 480, 585, 720, 825, 1065, 1200, 1305, 1440, 1545},     // 5..16
    {1785, 1920, 2025, 2160, 2265, 2400, 2505, 2745, 2880, 2985, 3120, 3225},  // 17..28
    {3465, 3600, 3705, 3840, 3945, 4080, 4185, 4425, 4560, 4665, 4800, 4905},  // 29..40
    {5145, 5280, 5385, 5520, 5625, 5760, 5865, 6105, 6240, 6345, 6480, 6585},  // 41..52
    {6825, 6960, 7065, 7200, 7305, 7440, 7545, 7785, 7920, 8025, 8160, 8265},  // 53..64
};
// Top, width and height of a white and of a black key; F# G# A# C# D# are
// the black ones.
constexpr int WhiteKey[3] = {120, 240, 1050};
constexpr int BlackKey[3] = {105, 195, 600};
constexpr bool Black[12] = {false, true, false, true, false, true, false, false, true, false, true, false};

TEST(KeyLayout, EveryKeyLiesWhereTheKeyboardDrawsIt)
{
    int white = 0;
    for (int row = 0; row < 5; ++row) {
        for (int i = 0; i < 12; ++i) {
            const int key = 5 + 12 * row + i;
            SCOPED_TRACE(key);
            const KeyRect r = KeyGeometry(key);
            const int* size = Black[i] ? BlackKey : WhiteKey;
            EXPECT_EQ((std::array{r.left, r.top, r.width, r.height}),
                      (std::array{Lefts[row][i], size[0], size[1], size[2]}));
            EXPECT_EQ(IsBlackKey(key), Black[i]);
            white += Black[i] ? 0 : 1;
        }
    }
    EXPECT_EQ(white, 35);
    EXPECT_EQ((std::array{FirstKey, LastKey}), (std::array{5, 64}));
    EXPECT_EQ((std::array{PanelWidth, PanelHeight}), (std::array{8610, 1275}));
}

TEST(KeyLayout, BlackKeysOwnThePointsTheyCover)
{
    struct Case { int x, y, key; } cases[] = {
        {300, 300, 6},    // on white 5 and black 6: the black key wins
        {300, 900, 5},    // below the black keys
        {1450, 200, 15},  // D#, 105 twips left of the D/E boundary at 1545
        {50, 500, -1},    // left margin
        {200, 110, -1},   // above the white keys, beside a black one
        {8000, 1200, -1}, // bottom margin
        {8504, 1000, 64}, // last twip of the highest key, 105 short of the right edge
        {8505, 1000, -1}, // the right margin
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyAt(c.x, c.y), c.key) << c.x << "," << c.y;
}

// The letter on each white key a letter plays, F G A C D of every octave;
// B, E and the black keys show none.
TEST(KeyLayout, WhiteKeysThatALetterPlaysShowIt)
{
    constexpr int Offsets[5] = {0, 2, 4, 7, 9};  // F G A C D from the octave's F
    constexpr const char* Letters[5][5] = {
        {"q", "a", "z", "w", "s"}, {"x", "e", "d", "c", "r"}, {"f", "v", "t", "g", "b"},
        {"y", "h", "n", "u", "j"}, {"m", "i", "k", "o", "l"},
    };
    std::set<int> lettered;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const int key = 5 + 12 * row + Offsets[column];
            EXPECT_EQ(KeyCaption(key), Letters[row][column]) << key;
            lettered.insert(key);
        }
    }
    for (int key = 5; key <= 64; ++key) {
        if (lettered.count(key) == 0) {
            EXPECT_EQ(KeyCaption(key), "") << key;
        }
    }
}

TEST(LetterTable, ShiftAloneSelectsTheBlackKey)
{
    struct Case { int code, modifiers, key; } cases[] = {
        {'A', 0, 7},
        {'A', ShiftState, 8},
        {'A', CtrlState, 7},
        {'A', AltState, 7},
        {'A', ShiftState | CtrlState, 7},
        {'A', ShiftState | AltState, 7},
        {'Q', 0, 5},
        {'L', ShiftState, 63},
        {'G', 0, 36},
        {'P', 0, -1},
        {'1', 0, -1},
        {0x01000020, ShiftState, -1},  // Shift itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyForLetter(c.code, c.modifiers), c.key) << c.code << " " << c.modifiers;
}

TEST(LetterTable, LettersReachEveryBlackKeyAndTheirOwnWhiteKeys)
{
    std::set<int> reached;
    for (const LetterKey& letter : LetterTable) {
        EXPECT_FALSE(IsBlackKey(letter.key)) << letter.key;
        EXPECT_TRUE(IsBlackKey(letter.shiftedKey)) << letter.shiftedKey;
        reached.insert(letter.key);
        reached.insert(letter.shiftedKey);
    }
    EXPECT_EQ(reached.size(), 50u);
}

}  // namespace
}  // namespace klavion::test
