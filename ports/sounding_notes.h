#pragma once
// Which notes a MIDI destination is still sounding, so that closing the
// output can release them: an external synthesizer outlives this program.
#include <bitset>
#include <cstdint>
#include <functional>

namespace klavion::ports {

class SoundingNotes {
public:
    // Notes a short message starts or ends.
    void Track(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    // Hands a velocity-0 note-on (status, note, 0) for every note still
    // sounding to `send`, then forgets them.
    void ReleaseAll(const std::function<void(std::uint8_t, std::uint8_t, std::uint8_t)>& send);
    bool Any() const { return sounding_.any(); }

private:
    std::bitset<16 * 128> sounding_;  // channel * 128 + note
};

}  // namespace klavion::ports
