#include "frontends/qt/desktop/key_places.h"

namespace klavion::desktop {

namespace {

// The three letter rows of a US keyboard, from the key code of their
// first letter on.
struct Row {
    std::uint32_t first;
    const char* letters;
};

constexpr Row Rows[] = {
    {24, "QWERTYUIOP"},
    {38, "ASDFGHJKL"},
    {52, "ZXCVBNM"},
};

}  // namespace

int UsLetterAt(std::uint32_t keyCode)
{
    for (const Row& row : Rows) {
        for (std::uint32_t i = 0; row.letters[i] != '\0'; ++i) {
            if (keyCode == row.first + i)
                return row.letters[i];
        }
    }
    return 0;
}

}  // namespace klavion::desktop
