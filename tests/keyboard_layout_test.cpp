#include <gtest/gtest.h>

#include <array>
#include <set>

#include "keyboard/key_layout.h"
#include "keyboard/letter_table.h"

namespace klavion::test {
namespace {

using namespace keyboard;

TEST(KeyLayout, LeftsFollowTheRowOfWhiteAndBlackKeys)
{
    // F F# G G# A A# B C C# D D# E of the lowest octave, then each octave
    // repeats 1680 twips (seven white keys) further right.
    const int firstOctave[12] = {105, 240, 345, 480, 585, 720, 825, 1065, 1200, 1305, 1440, 1545};
    for (int octave = 0; octave < 5; ++octave) {
        for (int i = 0; i < 12; ++i) {
            const int key = FirstKey + octave * 12 + i;
            SCOPED_TRACE(key);
            EXPECT_EQ(KeyGeometry(key).left, firstOctave[i] + 1680 * octave);
        }
    }
    EXPECT_EQ(KeyGeometry(64).left + KeyGeometry(64).width, PanelWidth - 105);
}

TEST(KeyLayout, WhiteAndBlackKeysHaveTheirSizes)
{
    int white = 0;
    for (int key = FirstKey; key <= LastKey; ++key) {
        const KeyRect r = KeyGeometry(key);
        if (IsBlackKey(key))
            EXPECT_EQ((std::array{r.top, r.width, r.height}), (std::array{105, 195, 600})) << key;
        else
            EXPECT_EQ((std::array{r.top, r.width, r.height}), (std::array{120, 240, 1050})) << key;
        white += IsBlackKey(key) ? 0 : 1;
    }
    EXPECT_EQ(white, 35);
    EXPECT_FALSE(IsBlackKey(5));
    EXPECT_TRUE(IsBlackKey(6));
    EXPECT_FALSE(IsBlackKey(64));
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
        {8374, 1000, 64}, // last twip of the highest key
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyAt(c.x, c.y), c.key) << c.x << "," << c.y;
}

TEST(KeyLayout, WhiteKeysThatALetterPlaysShowIt)
{
    EXPECT_EQ(KeyCaption(5), "q");
    EXPECT_EQ(KeyCaption(36), "g");
    EXPECT_EQ(KeyCaption(62), "l");
    for (int key : {11, 16, 23, 28, 35, 40, 47, 52, 59, 64, 6, 37})
        EXPECT_EQ(KeyCaption(key), "") << key;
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
