#pragma once
// Which notes a MIDI destination is still sounding, so that closing the
// output can release them: an external synthesizer outlives this program.
#include <bitset>
#include <cstdint>
#include <functional>

namespace klavion::platform {

class SoundingNotes {
public:
    // Notes a packed short message starts or ends.
    void Track(std::uint32_t message);
    // Hands a velocity-0 note-on for every note still sounding to `send`,
    // then forgets them.
    void ReleaseAll(const std::function<void(std::uint32_t)>& send);
    bool Any() const { return sounding_.any(); }

private:
    std::bitset<16 * 128> sounding_;  // channel * 128 + note
};

}  // namespace klavion::platform
