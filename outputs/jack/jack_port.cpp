#include "outputs/jack/jack_port.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include <unistd.h>

#include "app/report.h"
#include "midi/message_time.h"
#include "midi/midi_message.h"
#include "outputs/cycle_placement.h"
#include "outputs/sounding_notes.h"

namespace klavion::outputs {

namespace {

constexpr const char* ClientName = "klavion";
constexpr const char* PortName = "midi_out";
// A new connection takes effect at a graph change a cycle or two after it
// shows: messages wait in the queue meanwhile, this many cycles after it
// shows, or until the connection has not come within this time.
constexpr unsigned SettlingCycles = 3;
constexpr auto LongestHold = std::chrono::seconds(1);
// At the end: how long the releases may take to go out, at most.
constexpr auto LongestDrain = std::chrono::milliseconds(250);
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

constexpr const char* ServerGoneReason = "the JACK server has gone; choose JACK again once it runs";

using Client = std::unique_ptr<jack_client_t, decltype(&jack_client_close)>;
using jack_bridge::State;

Client OpenClient(const char* name)
{
    jack_status_t status;
    return Client(jack_client_open(name, JackNoStartServer, &status), &jack_client_close);
}

}  // namespace

struct JackPort::Impl {
    jack_bridge::Block& block;
    const int serverGone;
    Client client{nullptr, &jack_client_close};
    jack_port_t* port = nullptr;
    std::atomic<bool> gone{false};
    std::atomic<bool> releasing{false};  // asked by the main thread
    std::atomic<bool> released{false};   // done by the JACK thread
    std::atomic<std::uint64_t> cycles{0};
    std::int64_t sampleRate = 48000;  // set before the client is activated

    // The JACK thread's.
    std::optional<ShortMessage> pending;  // due in a later cycle, or did not fit
    SoundingNotes sounding;

    // Holding for a connection: set before it connects, then the JACK
    // thread's.
    std::atomic<bool> holding{false};
    std::chrono::steady_clock::time_point holdUntil{};
    unsigned settled = 0;

    Impl(jack_bridge::Block& block, int serverGone) : block(block), serverGone(serverGone) {}

    // The JACK thread: no lock, no allocation, no wait. Each message goes at
    // the frame of its stamp one period later: every note keeps the same
    // delay after its key, whenever in the cycle the key came.
    static int Process(jack_nframes_t frames, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        self->cycles.fetch_add(1, std::memory_order_release);
        void* buffer = jack_port_get_buffer(self->port, frames);
        jack_midi_clear_buffer(buffer);
        if (self->Holding())
            return 0;
        // Where now is, in frames from this cycle's first and on our clock,
        // read together: a stamp's frame is found from its age. (Asking JACK
        // for the frame of a past time does not work on every server.)
        const auto nowFrame = static_cast<std::int32_t>(jack_frame_time(self->client.get()) -
                                                        jack_last_frame_time(self->client.get()));
        const midi::Stamp now = midi::Now();
        int floor = 0;
        for (;;) {
            if (!self->pending)
                self->pending = self->block.queue.TryPop();
            if (!self->pending)
                break;
            const auto at = PlaceInCycle(self->DueFrame(self->pending->when, now, nowFrame, frames),
                                         static_cast<int>(frames), floor);
            if (!at || !self->Write(buffer, *self->pending, static_cast<jack_nframes_t>(*at)))
                break;  // due in the next cycle, or this cycle's buffer is full
            floor = *at;
            self->pending.reset();
        }
        // Everything queued has gone out: what still sounds is released.
        if (!self->pending && self->releasing.load(std::memory_order_acquire) &&
            !self->released.load(std::memory_order_relaxed)) {
            self->sounding.ReleaseAll([&](std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
                const jack_midi_data_t bytes[3] = {status, data1, data2};
                jack_midi_event_write(buffer, static_cast<jack_nframes_t>(floor), bytes, 3);
            });
            self->released.store(true, std::memory_order_release);
        }
        return 0;
    }

    // The JACK thread: the frame, counted from this cycle's first, one
    // period after a message's stamp, given `now` and where it is in frames.
    std::int64_t DueFrame(midi::Stamp stamp, midi::Stamp now, std::int32_t nowFrame, jack_nframes_t frames) const
    {
        // Anything a minute old is simply late (and the product stays far
        // inside its range).
        const std::int64_t age = std::min<std::int64_t>(now - stamp, 60 * NanosecondsPerSecond);
        return nowFrame - age * sampleRate / NanosecondsPerSecond + frames;
    }

    // The JACK thread: true while a new connection has not yet taken
    // effect, so that messages wait in the queue rather than go nowhere.
    bool Holding()
    {
        if (!holding.load(std::memory_order_acquire))
            return false;
        if (jack_port_connected(port) > 0) {
            if (settled == 0)
                settled = SettlingCycles;
            if (--settled > 0)
                return true;
        } else if (std::chrono::steady_clock::now() < holdUntil) {
            return true;
        }
        holding.store(false, std::memory_order_release);
        return false;
    }

    bool Write(void* buffer, const ShortMessage& message, jack_nframes_t at)
    {
        if (message.IsAllNotesOff()) {
            for (std::uint8_t channel = 0; channel < 16; ++channel) {
                const jack_midi_data_t bytes[3] = {static_cast<jack_midi_data_t>(midi::ControlChange | channel),
                                                   midi::AllNotesOffController, 0};
                if (jack_midi_event_write(buffer, at, bytes, 3) != 0)
                    return false;
            }
            sounding.ReleaseAll([](std::uint8_t, std::uint8_t, std::uint8_t) {});
            return true;
        }
        const jack_midi_data_t bytes[3] = {message.status, message.data1, message.data2};
        if (jack_midi_event_write(buffer, at, bytes, midi::LengthOf(message.status)) != 0)
            return false;
        sounding.Track(message.status, message.data1, message.data2);
        return true;
    }

    // A thread of JACK's, once the server has shut down or thrown us out.
    static void ServerGone(void* data)
    {
        auto* self = static_cast<Impl*>(data);
        self->gone.store(true, std::memory_order_release);
        self->block.state.store(State::Gone, std::memory_order_release);
        app::Report(ServerGoneReason);
        const char byte = 1;
        (void)!write(self->serverGone, &byte, 1);
    }

    State Start(const std::string& destination)
    {
        client = OpenClient(ClientName);
        if (!client)
            return State::NoServer;
        sampleRate = jack_get_sample_rate(client.get());
        port = jack_port_register(client.get(), PortName, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        if (port == nullptr)
            return State::Refused;
        jack_on_shutdown(client.get(), ServerGone, this);
        if (jack_set_process_callback(client.get(), Process, this) != 0 || jack_activate(client.get()) != 0)
            return State::Refused;
        if (!destination.empty())
            block.destination.store(Connect(destination), std::memory_order_relaxed);
        return State::Playing;
    }

    jack_bridge::Destination Connect(const std::string& destination)
    {
        jack_port_t* other = jack_port_by_name(client.get(), destination.c_str());
        if (other == nullptr || !(jack_port_flags(other) & JackPortIsInput) ||
            std::string(jack_port_type(other)) != JACK_DEFAULT_MIDI_TYPE)
            return jack_bridge::Destination::NotFound;
        holdUntil = std::chrono::steady_clock::now() + LongestHold;
        holding.store(true, std::memory_order_release);
        if (jack_connect(client.get(), jack_port_name(port), destination.c_str()) != 0) {
            holding.store(false, std::memory_order_release);
            return jack_bridge::Destination::Refused;
        }
        return jack_bridge::Destination::Connected;
    }

    // Waits until `done` or the server has gone, for LongestDrain at most
    // from `start`.
    template <typename Done>
    void WaitUntil(std::chrono::steady_clock::time_point start, Done done) const
    {
        while (!done() && !gone.load(std::memory_order_acquire) &&
               std::chrono::steady_clock::now() < start + LongestDrain)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

JackPort::JackPort(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

JackPort::~JackPort()
{
    // A client whose server has gone is not closed: the close can hang for
    // good once another server runs under the same name. The process ends
    // right after.
    if (impl_->gone.load(std::memory_order_acquire))
        (void)impl_->client.release();
}

std::unique_ptr<JackPort> JackPort::Open(jack_bridge::Block& block, const std::string& destination, int serverGone)
{
    auto impl = std::make_unique<Impl>(block, serverGone);
    const State state = impl->Start(destination);
    State starting = State::Starting;
    // The server may have gone already, and said so.
    block.state.compare_exchange_strong(starting, state, std::memory_order_acq_rel);
    if (state != State::Playing)
        return nullptr;
    return std::unique_ptr<JackPort>(new JackPort(std::move(impl)));
}

void JackPort::ReleaseAll()
{
    Impl& impl = *impl_;
    const auto start = std::chrono::steady_clock::now();
    impl.releasing.store(true, std::memory_order_release);
    impl.WaitUntil(start, [&] { return impl.released.load(std::memory_order_acquire); });
    // What was written in the last cycle is read by the destination in that
    // same cycle: one more makes sure it has run.
    const std::uint64_t seen = impl.cycles.load(std::memory_order_acquire);
    impl.WaitUntil(start, [&] { return impl.cycles.load(std::memory_order_acquire) >= seen + 2; });
}

std::string WhyNoJackServer()
{
    return OpenClient("klavion-probe") ? "" : "no JACK server is running";
}

std::vector<std::string> JackMidiInputs()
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
