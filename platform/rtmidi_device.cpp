#include "platform/rtmidi_device.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio_library_quiet.h"
#include "platform/sounding_notes.h"

namespace klavion::platform {

namespace {

constexpr const char* ClientName = "klavion";
constexpr const char* PortName = "midi_out";
// Comfortably more than two JACK cycles at the usual buffer sizes.
constexpr auto DrainTime = std::chrono::milliseconds(60);

// A client of our own beside RtMidi's: it tells whether a server runs (RtMidi
// would crash on a port of a client that failed to open) and watches the
// connection. Null when no server runs; never starts one.
using JackProbe = std::unique_ptr<jack_client_t, decltype(&jack_client_close)>;

JackProbe OpenJackProbe()
{
    jack_status_t status;
    return JackProbe(jack_client_open("klavion-probe", JackNoStartServer, &status), &jack_client_close);
}

// A new connection takes effect at the JACK server's next graph change, a
// cycle or two after jack_connect returns; messages sent before then are
// lost. Waits (briefly) until the server reports it, and two cycles more.
void WaitForJackConnection(jack_client_t* probe, const std::string& destination)
{
    const std::string ours = std::string(ClientName) + ":" + PortName;
    const auto cycle = std::chrono::microseconds(1000000LL * jack_get_buffer_size(probe) /
                                                 std::max<jack_nframes_t>(1, jack_get_sample_rate(probe)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < deadline) {
        jack_port_t* port = jack_port_by_name(probe, ours.c_str());
        if (port != nullptr && jack_port_connected_to(port, destination.c_str()))
            break;
        std::this_thread::sleep_for(cycle);
    }
    std::this_thread::sleep_for(2 * cycle);
}

// Asked before RtMidi tries, which would print its own complaint.
bool AlsaSequencerReachable()
{
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0)
        return false;
    snd_seq_close(sequencer);
    return true;
}

// RtMidi lists a JACK port as "client:port" and an ALSA port as
// "client name:port name client:port".
bool PortMatches(const std::string& listed, const std::string& wanted)
{
    return listed == wanted || listed.rfind(wanted + ":", 0) == 0 ||
           (listed.size() > wanted.size() && listed.compare(listed.size() - wanted.size() - 1, std::string::npos,
                                                             " " + wanted) == 0);
}

class RtMidiDevice final : public MidiOutputDevice {
public:
    explicit RtMidiDevice(std::unique_ptr<RtMidiOut> out) : out_(std::move(out)) {}

    // Closing leaves no note sounding on the destination.
    ~RtMidiDevice() override
    {
        const bool releasing = sounding_.Any();
        sounding_.ReleaseAll([this](std::uint32_t message) { Write(message); });
        // JACK passes messages on at its next cycles: closing the port at
        // once would drop the releases just queued.
        if (releasing)
            std::this_thread::sleep_for(DrainTime);
        out_->closePort();
    }

    void Send(std::uint32_t message) override
    {
        sounding_.Track(message);
        Write(message);
    }

private:
    void Write(std::uint32_t message)
    {
        const std::vector<unsigned char> bytes = {static_cast<unsigned char>(message & 0xFF),
                                                  static_cast<unsigned char>((message >> 8) & 0xFF),
                                                  static_cast<unsigned char>((message >> 16) & 0xFF)};
        const int length = (bytes[0] & 0xF0) == 0xC0 || (bytes[0] & 0xF0) == 0xD0 ? 2 : 3;
        out_->sendMessage(bytes.data(), length);
    }

    std::unique_ptr<RtMidiOut> out_;
    SoundingNotes sounding_;
};

void RecordError(RtMidiError::Type, const std::string& text, void* error)
{
    *static_cast<std::string*>(error) = text;
}

}  // namespace

std::unique_ptr<MidiOutputDevice> OpenRtMidiPort(MidiSystem system, const std::string& connectTo,
                                                 std::string* error)
{
    QuietAudioLibraries();
    JackProbe jack(nullptr, &jack_client_close);
    if (system == MidiSystem::Jack)
        jack = OpenJackProbe();
    if (system == MidiSystem::Jack && !jack) {
        *error = "no JACK server is running for MIDI output";
        return nullptr;
    }
    if (system == MidiSystem::Alsa && !AlsaSequencerReachable()) {
        *error = "cannot open the ALSA sequencer";
        return nullptr;
    }
    std::unique_ptr<RtMidiOut> out;
    try {
        out = std::make_unique<RtMidiOut>(system == MidiSystem::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA,
                                          ClientName);
    } catch (const RtMidiError&) {
        *error = system == MidiSystem::Jack ? "cannot open JACK MIDI output" : "cannot open the ALSA sequencer";
        return nullptr;
    }
    std::string failure;
    out->setErrorCallback(RecordError, &failure);

    if (connectTo.empty()) {
        out->openVirtualPort(PortName);
    } else {
        const unsigned count = out->getPortCount();
        unsigned found = count;
        for (unsigned i = 0; i < count && found == count; ++i) {
            if (PortMatches(out->getPortName(i), connectTo))
                found = i;
        }
        if (found == count) {
            *error = "MIDI destination \"" + connectTo + "\" (KLAVION_MIDI_CONNECT) not found";
            return nullptr;
        }
        const std::string destination = out->getPortName(found);
        out->openPort(found, PortName);
        if (system == MidiSystem::Jack && failure.empty())
            WaitForJackConnection(jack.get(), destination);
    }
    if (!failure.empty()) {
        *error = "cannot open the MIDI output port: " + failure;
        return nullptr;
    }
    return std::make_unique<RtMidiDevice>(std::move(out));
}

}  // namespace klavion::platform
