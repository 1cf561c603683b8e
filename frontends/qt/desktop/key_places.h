#pragma once
#include <cstdint>

namespace klavion::desktop {

// The Latin letter (its upper-case character) that a US keyboard prints on
// the key with X11 key code `keyCode` (evdev numbering, as X11 and Wayland
// report it), or 0 for a key without one. For layouts that print no Latin
// letters: the letter keys then play by their place.
int UsLetterAt(std::uint32_t keyCode);

}  // namespace klavion::desktop
