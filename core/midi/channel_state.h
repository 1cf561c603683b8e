#pragma once
// What the scroll bars last chose for each MIDI channel, and the channel and
// velocity that notes go out with now. Channels are channel indexes 0..15
// (MIDI channel 1..16); a value nobody has set yet reads as 0.
#include <array>
#include <cstdint>

namespace klavion::midi {

constexpr int ChannelCount = 16;
// General MIDI keeps channel index 9 (MIDI channel 10) for percussion.
constexpr int PercussionChannel = 9;
constexpr bool IsPercussionChannel(int channel) { return channel == PercussionChannel; }

class ChannelState {
public:
    int Channel() const { return CurrentChannel; }
    void SetChannel(int channel) { CurrentChannel = static_cast<std::int16_t>(channel); }

    // Velocity of every note-on, 0..127; also remembered for the channel.
    int Velocity() const { return CurrentVolume; }
    void SetVelocity(int velocity)
    {
        CurrentVolume = static_cast<std::int16_t>(velocity);
        ChannelVolume.at(CurrentChannel) = CurrentVolume;
    }
    int StoredVelocity(int channel) const { return ChannelVolume.at(channel); }

    int Instrument(int channel) const { return ChannelPatch.at(channel); }  // program 0..127
    void SetInstrument(int channel, int program) { ChannelPatch.at(channel) = static_cast<std::int16_t>(program); }

    int Pan(int channel) const { return ChannelPan.at(channel); }  // 0..127, 64 the centre
    void SetPan(int channel, int pan) { ChannelPan.at(channel) = static_cast<std::int16_t>(pan); }

    int Transpose(int channel) const { return ChannelTranspose.at(channel); }  // semitones: octave * 12
    void SetTranspose(int channel, int semitones)
    {
        ChannelTranspose.at(channel) = static_cast<std::int16_t>(semitones);
    }

private:
    // Indexed by channel index.
    std::array<std::int16_t, ChannelCount> ChannelPatch{};
    std::array<std::int16_t, ChannelCount> ChannelVolume{};
    std::array<std::int16_t, ChannelCount> ChannelPan{};
    std::array<std::int16_t, ChannelCount> ChannelTranspose{};
    std::int16_t CurrentChannel = 0;
    std::int16_t CurrentVolume = 0;
};

}  // namespace klavion::midi
