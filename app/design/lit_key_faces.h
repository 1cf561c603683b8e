#pragma once
// The faces of keys lit by the MIDI input, the same on every front-end: a
// light blue on a white key, a deep blue on a black one, apart from both the
// key at rest and the flat key the user holds.

namespace klavion::app::lit_keys {

struct Colour {
    int red, green, blue;  // 0..255
};

inline constexpr Colour WhiteKey{110, 170, 255};
inline constexpr Colour BlackKey{30, 80, 200};

}  // namespace klavion::app::lit_keys
