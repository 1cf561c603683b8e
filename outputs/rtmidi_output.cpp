#include "outputs/rtmidi_output.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "midi/midi_message.h"
#include "outputs/audio_library_quiet.h"
#include "outputs/sounding_notes.h"

namespace klavion::outputs {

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

// The probe's process callback: it counts the server's cycles.
int CountCycle(jack_nframes_t, void* cycles)
{
    static_cast<std::atomic<unsigned>*>(cycles)->fetch_add(1, std::memory_order_relaxed);
    return 0;
}

// A new connection takes effect at the JACK server's next graph change, a
// cycle or two after jack_connect returns; messages sent before then are
// lost. Waits (briefly) until the server reports it, and three cycles more,
// counted by the probe: on a loaded machine they come later than the clock
// says.
void WaitForJackConnection(jack_client_t* probe, const std::string& ours, const std::string& destination)
{
    std::atomic<unsigned> cycles{0};
    const bool counting = jack_set_process_callback(probe, CountCycle, &cycles) == 0 && jack_activate(probe) == 0;
    const auto cycle = std::chrono::microseconds(1000000LL * jack_get_buffer_size(probe) /
                                                 std::max<jack_nframes_t>(1, jack_get_sample_rate(probe)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < deadline) {
        jack_port_t* port = jack_port_by_name(probe, ours.c_str());
        if (port != nullptr && jack_port_connected_to(port, destination.c_str()))
            break;
        std::this_thread::sleep_for(cycle);
    }
    if (!counting) {
        std::this_thread::sleep_for(3 * cycle);
        return;
    }
    const unsigned seen = cycles.load(std::memory_order_relaxed);
    while (cycles.load(std::memory_order_relaxed) < seen + 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(cycle / 2);
    jack_deactivate(probe);
}

// The output ports named like ours. A second instance's client is renamed
// by the server ("klavion-01"), so our port is the one that is new.
std::set<std::string> PortsLikeOurs(jack_client_t* probe)
{
    std::set<std::string> names;
    const std::string pattern = std::string("^") + ClientName + "[^:]*:" + PortName + "$";
    if (const char** ports = jack_get_ports(probe, pattern.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput)) {
        for (const char** port = ports; *port != nullptr; ++port)
            names.insert(*port);
        jack_free(ports);
    }
    return names;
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

// RtMidi reports later warnings (ALSA's non-blocking output with a full
// pool, say) through the callback; it writes into the output that owns the
// RtMidiOut, which outlives it.
void RecordError(RtMidiError::Type, const std::string& text, void* error)
{
    *static_cast<std::string*>(error) = text;
}

class RtMidiOutput final : public midi::MidiOutput {
public:
    explicit RtMidiOutput(RtMidi::Api api) : out_(api, ClientName) { out_.setErrorCallback(RecordError, &lastError_); }

    // Closing leaves no note sounding on the destination.
    ~RtMidiOutput() override
    {
        const bool releasing = sounding_.Any();
        sounding_.ReleaseAll([this](std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
            Write(status, data1, data2);
        });
        // JACK passes messages on at its next cycles: closing the port at
        // once would drop the releases just queued.
        if (releasing)
            std::this_thread::sleep_for(DrainTime);
        out_.closePort();
    }

    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        sounding_.Track(status, data1, data2);
        Write(status, data1, data2);
    }

    RtMidiOut& Port() { return out_; }
    // What RtMidi last reported, empty when nothing went wrong.
    const std::string& LastError() const { return lastError_; }

private:
    void Write(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
    {
        const unsigned char bytes[3] = {status, data1, data2};
        const std::uint8_t kind = midi::KindOf(status);
        const std::size_t length = kind == midi::ProgramChange || kind == 0xD0 ? 2 : 3;
        out_.sendMessage(bytes, length);
    }

    std::string lastError_;  // declared before out_, which reports into it until it is gone
    RtMidiOut out_;
    SoundingNotes sounding_;
};

}  // namespace

std::unique_ptr<midi::MidiOutput> OpenRtMidiOutput(MidiSystem system, const Choice& connectTo,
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
    std::unique_ptr<RtMidiOutput> output;
    try {
        output = std::make_unique<RtMidiOutput>(system == MidiSystem::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA);
    } catch (const RtMidiError&) {
        *error = system == MidiSystem::Jack ? "cannot open JACK MIDI output" : "cannot open the ALSA sequencer";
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
        const std::string destination = out.getPortName(found);
        const std::set<std::string> before = system == MidiSystem::Jack ? PortsLikeOurs(jack.get())
                                                                        : std::set<std::string>{};
        out.openPort(found, PortName);
        if (system == MidiSystem::Jack && output->LastError().empty()) {
            std::string ours = std::string(ClientName) + ":" + PortName;
            for (const std::string& name : PortsLikeOurs(jack.get())) {
                if (!before.contains(name))
                    ours = name;
            }
            WaitForJackConnection(jack.get(), ours, destination);
        }
    }
    if (!output->LastError().empty()) {
        *error = "cannot open the MIDI output port: " + output->LastError();
        return nullptr;
    }
    return output;
}

std::string WhyUnreachable(MidiSystem system)
{
    QuietAudioLibraries();
    if (system == MidiSystem::Jack)
        return OpenJackProbe() ? "" : "no JACK server is running";
    return AlsaSequencerReachable() ? "" : "the ALSA sequencer cannot be opened";
}

std::vector<std::string> DestinationPorts(MidiSystem system)
{
    std::vector<std::string> ports;
    if (!WhyUnreachable(system).empty())
        return ports;
    try {
        RtMidiOut out(system == MidiSystem::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA, "klavion-list");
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

}  // namespace klavion::outputs
