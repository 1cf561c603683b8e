#pragma once

namespace klavion::desktop {

// Asks the X server to send a held key's repeats as presses only, without a
// release before each: otherwise a repeat is told from a real release only
// by a look-ahead that can miss. Does nothing on other platforms. Call after
// the QGuiApplication exists.
void UseDetectableKeyRepeat();

}  // namespace klavion::desktop
