#include "ports/alsa/alsa_midi_output.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>

#include <memory>
#include <mutex>

#include "core/midi/midi_message.h"
#include "ports/audio_library_quiet.h"
#include "ports/sounding_notes.h"

namespace klavion::ports {

namespace {

constexpr const char* ClientName = "klavion";
constexpr const char* PortName = "midi_out";

// Asked before RtMidi tries, which would print its own complaint.
bool AlsaSequencerReachable()
{
    QuietAudioLibraries();
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0)
        return false;
    snd_seq_close(sequencer);
    return true;
}

// RtMidi lists an ALSA port as "client name:port name client:port".
bool PortMatches(const std::string& listed, const std::string& wanted)
{
    return listed == wanted || listed.rfind(wanted + ":", 0) == 0 ||
           (listed.size() > wanted.size() && listed.compare(listed.size() - wanted.size() - 1, std::string::npos,
                                                             " " + wanted) == 0);
}

// RtMidi reports later warnings (the non-blocking output with a full pool,
// say) through the callback; it writes into the output that owns the
// RtMidiOut, which outlives it.
void RecordError(RtMidiError::Type, const std::string& text, void* error)
{
    *static_cast<std::string*>(error) = text;
}

class AlsaMidiOutput final : public midi::MidiOutput {
public:
    AlsaMidiOutput() : out_(RtMidi::LINUX_ALSA, ClientName) { out_.setErrorCallback(RecordError, &lastError_); }

    // Closing leaves no note sounding on the destination.
    ~AlsaMidiOutput() override
    {
        sounding_.ReleaseAll([this](std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
            Write(status, data1, data2);
        });
        out_.closePort();
    }

    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        const std::lock_guard lock(writing_);
        sounding_.Track(status, data1, data2);
        Write(status, data1, data2);
    }

    // RtMidi's port takes one sender at a time: the window's thread and the
    // input's share it, each holding it for one non-blocking write only.
    void PassOn(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override { Send(status, data1, data2); }

    RtMidiOut& Port() { return out_; }
    // What RtMidi last reported, empty when nothing went wrong.
    const std::string& LastError() const { return lastError_; }

private:
    void Write(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
    {
        const unsigned char bytes[3] = {status, data1, data2};
        out_.sendMessage(bytes, midi::LengthOf(status));
    }

    std::string lastError_;  // declared before out_, which reports into it until it is gone
    RtMidiOut out_;
    std::mutex writing_;  // held around each write, and what it sounds
    SoundingNotes sounding_;
};

}  // namespace

std::unique_ptr<midi::MidiOutput> OpenAlsaMidiOutput(const app::Choice& connectTo, std::string* error)
{
    if (!AlsaSequencerReachable()) {
        *error = "cannot open the ALSA sequencer";
        return nullptr;
    }
    std::unique_ptr<AlsaMidiOutput> output;
    try {
        output = std::make_unique<AlsaMidiOutput>();
    } catch (const RtMidiError&) {
        *error = "cannot open the ALSA sequencer";
        return nullptr;
    }
    RtMidiOut& out = output->Port();

    // The port is there to patch whether or not the destination is.
    unsigned found = 0;
    const unsigned count = connectTo.value.empty() ? 0 : out.getPortCount();
    for (found = 0; found < count; ++found) {
        if (PortMatches(out.getPortName(found), connectTo.value))
            break;
    }
    if (found == count) {
        out.openVirtualPort(PortName);
        if (!connectTo.value.empty())
            *error = "MIDI destination \"" + connectTo.value + "\" not found; the port is left unconnected (" +
                     connectTo.source + ")";
    } else {
        out.openPort(found, PortName);
    }
    if (!output->LastError().empty()) {
        *error = "cannot open the MIDI output port: " + output->LastError();
        return nullptr;
    }
    return output;
}

std::string WhyAlsaUnreachable()
{
    return AlsaSequencerReachable() ? "" : "the ALSA sequencer cannot be opened";
}

std::vector<std::string> AlsaDestinations()
{
    std::vector<std::string> ports;
    if (!AlsaSequencerReachable())
        return ports;
    try {
        RtMidiOut out(RtMidi::LINUX_ALSA, "klavion-list");
        out.setErrorCallback([](RtMidiError::Type, const std::string&, void*) {});
        const unsigned count = out.getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            if (std::string name = out.getPortName(i); !name.empty())
                ports.push_back(std::move(name));
        }
    } catch (const RtMidiError&) {
    }
    return ports;
}

}  // namespace klavion::ports
