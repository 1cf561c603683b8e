#include "outputs/jack_midi_output.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "app/report.h"
#include "midi/midi_message.h"
#include "midi/message_time.h"
#include "outputs/audio_library_quiet.h"
#include "outputs/cycle_placement.h"
#include "outputs/message_queue.h"
#include "outputs/sounding_notes.h"

namespace klavion::outputs {

namespace {

constexpr const char* ClientName = "klavion";
constexpr const char* PortName = "midi_out";
// Far more than hands and a keyboard send between two cycles.
constexpr std::size_t QueueLength = 1024;
// A new connection takes effect at a graph change a cycle or two after it
// shows: messages wait in the queue meanwhile, this many cycles after it
// shows, or until the connection has not come within this time.
constexpr unsigned SettlingCycles = 3;
constexpr auto LongestHold = std::chrono::seconds(1);
// At exit: how long the releases may take to go out, at most.
constexpr auto LongestDrain = std::chrono::milliseconds(250);
constexpr std::int64_t NanosecondsPerMicrosecond = 1000;

using Client = std::unique_ptr<jack_client_t, decltype(&jack_client_close)>;

// Once a server has gone under a client of ours, the JACK library is not
// asked for anything again in this process: reconnecting to a new server
// from the same process is not reliable (seen here: the old client's close
// crashes or hangs, the new port plays stale buffers). The user restarts
// the program to use JACK again.
std::atomic<bool> serverLost{false};
constexpr const char* ServerLostReason = "the JACK server has gone; restart Klavion to use JACK again";

Client OpenClient(const char* name)
{
    if (serverLost.load(std::memory_order_acquire))
        return Client(nullptr, &jack_client_close);
    QuietAudioLibraries();
    jack_status_t status;
    return Client(jack_client_open(name, JackNoStartServer, &status), &jack_client_close);
}

class JackMidiOutput final : public midi::MidiOutput {
public:
    explicit JackMidiOutput(Client client) : client_(std::move(client)) {}

    ~JackMidiOutput() override
    {
        if (!gone_.load(std::memory_order_acquire) && port_ != nullptr) {
            // An external synthesizer outlives us: release what it sounds,
            // and let the releases go out before the port closes.
            sounding_.ReleaseAll([this](std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
                Queue({status, data1, data2, midi::Now()});
            });
            const std::uint64_t after = queued_;
            const auto deadline = std::chrono::steady_clock::now() + LongestDrain;
            while (written_.load(std::memory_order_acquire) < after && !gone_.load(std::memory_order_acquire) &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // What was written in the last cycle is read by the destination
            // in that same cycle: one more makes sure it has run.
            const std::uint64_t seen = cycles_.load(std::memory_order_acquire);
            while (cycles_.load(std::memory_order_acquire) < seen + 2 && !gone_.load(std::memory_order_acquire) &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A client whose server has gone is not closed: the close can hang
        // for good once another server runs under the same name.
        if (gone_.load(std::memory_order_acquire))
            (void)client_.release();
        client_.reset();
    }

    // Registers the port and starts the process callback; false when JACK
    // refuses.
    bool Start()
    {
        port_ = jack_port_register(client_.get(), PortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        if (port_ == nullptr)
            return false;
        jack_on_shutdown(client_.get(), ServerGone, this);
        return jack_set_process_callback(client_.get(), Process, this) == 0 && jack_activate(client_.get()) == 0;
    }

    // Empty when connected, else why not.
    std::string Connect(const std::string& destination)
    {
        jack_port_t* other = jack_port_by_name(client_.get(), destination.c_str());
        if (other == nullptr || !(jack_port_flags(other) & JackPortIsInput) ||
            std::string(jack_port_type(other)) != JACK_DEFAULT_MIDI_TYPE)
            return "not found";
        holdUntil_ = std::chrono::steady_clock::now() + LongestHold;
        holding_.store(true, std::memory_order_release);
        if (jack_connect(client_.get(), jack_port_name(port_), destination.c_str()) != 0) {
            holding_.store(false, std::memory_order_release);
            return "cannot connect";
        }
        return {};
    }

    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        if (gone_.load(std::memory_order_acquire))
            return;
        sounding_.Track(status, data1, data2);
        Queue({status, data1, data2, midi::MessageStamp()});
    }

    std::string Trouble() const override
    {
        return gone_.load(std::memory_order_acquire) ? ServerLostReason : "";
    }

private:
    // The window's thread.
    void Queue(const ShortMessage& message) { queued_ += queue_.Push(message); }

    // The server's process thread: no lock, no allocation, no wait. Each
    // message goes at the frame of its stamp one period later: every note
    // keeps the same delay after its key, whenever in the cycle the key came.
    static int Process(jack_nframes_t frames, void* data)
    {
        auto* self = static_cast<JackMidiOutput*>(data);
        self->cycles_.fetch_add(1, std::memory_order_release);
        void* buffer = jack_port_get_buffer(self->port_, frames);
        jack_midi_clear_buffer(buffer);
        if (self->Holding())
            return 0;
        const jack_nframes_t cycleStart = jack_last_frame_time(self->client_.get());
        // JACK's clock and ours are both the monotonic clock on Linux; the
        // difference read here keeps it right wherever they are not.
        const std::int64_t jackMinusOurs =
            static_cast<std::int64_t>(jack_get_time()) - midi::Now() / NanosecondsPerMicrosecond;
        std::uint64_t written = 0;
        int floor = 0;
        for (;;) {
            if (!self->pending_)
                self->pending_ = self->queue_.TryPop();
            if (!self->pending_)
                break;
            const auto at = PlaceInCycle(self->DueFrame(self->pending_->when, jackMinusOurs, cycleStart, frames),
                                         static_cast<int>(frames), floor);
            if (!at || !Write(buffer, *self->pending_, static_cast<jack_nframes_t>(*at)))
                break;  // due in the next cycle, or this cycle's buffer is full
            floor = *at;
            self->pending_.reset();
            ++written;
        }
        if (written > 0)
            self->written_.fetch_add(written, std::memory_order_release);
        return 0;
    }

    // The process thread: the frame, counted from this cycle's first, one
    // period after a message's stamp.
    std::int64_t DueFrame(midi::Stamp stamp, std::int64_t jackMinusOurs, jack_nframes_t cycleStart,
                          jack_nframes_t frames) const
    {
        const auto when = static_cast<jack_time_t>(stamp / NanosecondsPerMicrosecond + jackMinusOurs);
        const jack_nframes_t at = jack_time_to_frames(client_.get(), when) + frames;
        // Frame counters wrap: the difference is what counts.
        return static_cast<std::int32_t>(at - cycleStart);
    }

    // The process thread: true while a new connection has not yet taken
    // effect, so that messages wait in the queue rather than go nowhere.
    bool Holding()
    {
        if (!holding_.load(std::memory_order_acquire))
            return false;
        if (jack_port_connected(port_) > 0) {
            if (settled_ == 0)
                settled_ = SettlingCycles;
            if (--settled_ > 0)
                return true;
        } else if (std::chrono::steady_clock::now() < holdUntil_) {
            return true;
        }
        holding_.store(false, std::memory_order_release);
        return false;
    }

    static bool Write(void* buffer, const ShortMessage& message, jack_nframes_t at)
    {
        if (message.IsAllNotesOff()) {
            for (std::uint8_t channel = 0; channel < 16; ++channel) {
                const jack_midi_data_t bytes[3] = {static_cast<jack_midi_data_t>(midi::ControlChange | channel),
                                                   midi::AllNotesOffController, 0};
                if (jack_midi_event_write(buffer, at, bytes, 3) != 0)
                    return false;
            }
            return true;
        }
        const jack_midi_data_t bytes[3] = {message.status, message.data1, message.data2};
        return jack_midi_event_write(buffer, at, bytes, midi::LengthOf(message.status)) == 0;
    }

    // A thread of JACK's, once the server has shut down or thrown us out.
    static void ServerGone(void* data)
    {
        auto* self = static_cast<JackMidiOutput*>(data);
        serverLost.store(true, std::memory_order_release);
        self->gone_.store(true, std::memory_order_release);
        app::Report(ServerLostReason);
    }

    Client client_;
    jack_port_t* port_ = nullptr;
    MidiMessageQueue<QueueLength> queue_;
    std::atomic<bool> gone_{false};
    std::atomic<std::uint64_t> cycles_{0};   // written by the process thread
    std::atomic<std::uint64_t> written_{0};  // messages into the port, by the process thread

    // The window's thread only.
    SoundingNotes sounding_;
    std::uint64_t queued_ = 0;

    // Holding for a connection: set by the window's thread before it
    // connects, then the process thread's.
    std::atomic<bool> holding_{false};
    std::chrono::steady_clock::time_point holdUntil_{};
    unsigned settled_ = 0;
    std::optional<ShortMessage> pending_;  // the process thread's: due in a later cycle, or did not fit
};

}  // namespace

std::unique_ptr<midi::MidiOutput> OpenJackMidiOutput(const app::Choice& connectTo, std::string* error)
{
    Client client = OpenClient(ClientName);
    if (!client) {
        *error = serverLost.load(std::memory_order_acquire) ? ServerLostReason
                                                            : "no JACK server is running for MIDI output";
        return nullptr;
    }
    auto output = std::make_unique<JackMidiOutput>(std::move(client));
    if (!output->Start()) {
        *error = "cannot open the JACK MIDI output port";
        return nullptr;
    }
    if (!connectTo.value.empty()) {
        // The port is there to patch whether or not the destination is.
        if (const std::string why = output->Connect(connectTo.value); !why.empty())
            *error = "MIDI destination \"" + connectTo.value + "\" " + why + "; the port is left unconnected (" +
                     connectTo.source + ")";
    }
    return output;
}

std::string WhyJackUnreachable()
{
    if (OpenClient("klavion-probe"))
        return "";
    return serverLost.load(std::memory_order_acquire) ? ServerLostReason : "no JACK server is running";
}

std::vector<std::string> JackDestinations()
{
    std::vector<std::string> names;
    const Client client = OpenClient("klavion-list");
    if (!client)
        return names;
    if (const char** ports = jack_get_ports(client.get(), nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput)) {
        for (const char** port = ports; *port != nullptr; ++port)
            names.emplace_back(*port);
        jack_free(ports);
    }
    return names;
}

}  // namespace klavion::outputs
