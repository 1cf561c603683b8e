#pragma once
// The hold on every synthesizer's start-up, process-wide: while the window
// draws its first frame, a synthesizer's start-up (library, set-up, sound
// device, soundfont) would compete with it.
#include <atomic>
#include <chrono>

namespace klavion::ports::start_hold {

// Holds every start-up until Release(), or until `longest` has passed.
void Hold(std::chrono::milliseconds longest);
void Release();

// A synthesizer's thread: waits until the hold is released or has run out,
// or `stopping` is set; whoever sets it then calls Notify().
void Wait(const std::atomic<bool>& stopping);
void Notify();

}  // namespace klavion::ports::start_hold
