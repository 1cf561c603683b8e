#include "ports/jack/port_process/jack_port.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <optional>
#include <thread>

#include <sys/eventfd.h>
#include <unistd.h>

#include "app/report.h"
#include "core/midi/input_notes.h"
#include "core/midi/message_time.h"
#include "core/midi/midi_message.h"
#include "ports/cycle_placement.h"
#include "ports/sounding_notes.h"

namespace klavion::ports {

namespace {

constexpr const char* ClientName = "klavion";
constexpr const char* OutputName = "midi_out";
constexpr const char* InputName = "midi_in";
// A new connection takes effect at a graph change a cycle or two after it
// shows: messages wait in the queue meanwhile, this many cycles after it
// shows, or until the connection has not come within this time.
constexpr unsigned SettlingCycles = 3;
constexpr auto LongestHold = std::chrono::seconds(1);
// At a port's close: how long its releases may take to go out, at most.
constexpr auto LongestDrain = std::chrono::milliseconds(250);
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;
// A port process started again after one that ended: how long it waits for
// the server to let go of the client name its predecessor held (the server
// drops a dead client within a few cycles), and how often it asks.
constexpr auto LongestNameWait = std::chrono::seconds(1);
constexpr auto NameRetry = std::chrono::milliseconds(10);

constexpr const char* ServerGoneReason = "the JACK server has gone; choose JACK again once it runs";
constexpr const char* EchoReason =
    "the MIDI output was connected to its own input, which would send every message round again: connection undone";

using Client = std::unique_ptr<jack_client_t, decltype(&jack_client_close)>;
using jack_bridge::State;

Client OpenClient(const char* name, jack_options_t options = JackNoStartServer)
{
    jack_status_t status;
    return Client(jack_client_open(name, options, &status), &jack_client_close);
}

// The client named `name` exactly, once the server has let go of it; any
// name the server gives when that does not come in time, or when no name is
// asked for ("klavion", renamed by the server for a second instance).
Client OpenNamedClient(const std::string& name)
{
    if (name.empty())
        return OpenClient(ClientName);
    const auto deadline = std::chrono::steady_clock::now() + LongestNameWait;
    for (;;) {
        jack_status_t status;
        Client client(jack_client_open(name.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackUseExactName),
                                       &status),
                      &jack_client_close);
        if (client || !(status & JackNameNotUnique) || std::chrono::steady_clock::now() >= deadline)
            return client ? std::move(client) : OpenClient(name.c_str());
        std::this_thread::sleep_for(NameRetry);
    }
}

}  // namespace

struct JackPort::Impl {
    jack_bridge::Block& block;
    const int wakeUp;
    const int received;
    Client client{nullptr, &jack_client_close};
    // Set and cleared by the main thread; read by the JACK thread once a
    // cycle. A port is closed only two cycles after it was cleared here.
    std::atomic<jack_port_t*> output{nullptr};
    std::atomic<jack_port_t*> input{nullptr};
    std::atomic<bool> gone{false};
    std::atomic<std::uint64_t> cycles{0};
    std::int64_t sampleRate = 48000;  // set before the client is activated

    // Closing a port: asked by the main thread, done by the JACK thread.
    std::atomic<bool> releasing{false};
    std::atomic<bool> released{false};
    std::atomic<bool> endingInput{false};
    std::atomic<bool> inputEnded{false};
    // Our output patched into our input. The server tells us of a
    // connection before the graph the clients read carries it, and that
    // graph drops it a cycle or two after it is undone: what comes in is
    // dropped from the server's word until the graph no longer holds it.
    enum class Loop { None, Made, Undone };
    std::atomic<Loop> loop{Loop::None};

    // The JACK thread's.
    std::optional<ShortMessage> pending;  // due in a later cycle, or did not fit
    SoundingNotes sounding;               // what midi_out sounds
    midi::InputNotes cameIn;              // what came in on midi_in and sounds
    int inputConnections = 0;             // into midi_in, as the last cycle saw them

    // The connections into midi_in: counted by the connection callback (a
    // thread of JACK's), reset by the main thread as the port opens, read
    // by the JACK thread, which never asks the server itself.
    std::atomic<int> connectionsIn{0};

    // Holding for a connection: set before it connects, then the JACK
    // thread's.
    std::atomic<bool> holding{false};
    std::chrono::steady_clock::time_point holdUntil{};
    unsigned settled = 0;

    Impl(jack_bridge::Block& block, int wakeUp, int received) : block(block), wakeUp(wakeUp), received(received) {}

    // The JACK thread: no lock, no allocation, no wait.
    static int Process(jack_nframes_t frames, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        self->cycles.fetch_add(1, std::memory_order_release);
        jack_port_t* const out = self->output.load(std::memory_order_acquire);
        void* buffer = nullptr;
        if (out != nullptr) {
            buffer = jack_port_get_buffer(out, frames);
            jack_midi_clear_buffer(buffer);
        }
        // While a new connection settles nothing goes out; what comes in
        // goes back to the program only, which passes it on later.
        void* const through = self->Holding(out) ? nullptr : buffer;
        int floor = 0;
        self->TakeInput(frames, through, floor);
        if (through == nullptr) {
            if (out == nullptr)
                self->DropQueued();
            return 0;
        }
        self->PlayQueued(frames, buffer, floor);
        return 0;
    }

    // The JACK thread: what came in on midi_in this cycle goes out on
    // `buffer` (when there is one) at its own frame, and to the program.
    void TakeInput(jack_nframes_t frames, void* buffer, int& floor)
    {
        jack_port_t* const in = input.load(std::memory_order_acquire);
        // A connection into the input went (its program ended, it was
        // undone): what came in may never see its note-off.
        bool sourceLeft = false;
        if (in != nullptr) {
            const int connections = connectionsIn.load(std::memory_order_acquire);
            sourceLeft = connections < inputConnections;
            inputConnections = connections;
            void* inBuffer = jack_port_get_buffer(in, frames);
            const bool echo = Echoing(in);
            const jack_nframes_t count = jack_midi_get_event_count(inBuffer);
            for (jack_nframes_t i = 0; i < count; ++i) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, inBuffer, i) != 0 || event.size == 0 || echo)
                    continue;
                const auto message = midi::WholeChannelMessage({event.buffer, event.size});
                if (!message)
                    continue;
                Came({message->status, message->data1, message->data2}, buffer, static_cast<int>(event.time), floor);
            }
        }
        // The source went, or the input closes: what it left sounding ends.
        const bool ending = endingInput.load(std::memory_order_acquire) && !inputEnded.load(std::memory_order_relaxed);
        if (sourceLeft || ending) {
            const midi::InputNotes left = cameIn;
            left.ForEach([&](int channel, int note) {
                Came({static_cast<std::uint8_t>(midi::NoteOn | channel), static_cast<std::uint8_t>(note), 0}, buffer,
                     floor, floor);
            });
        }
        if (ending)
            inputEnded.store(true, std::memory_order_release);
    }

    // The JACK thread: one message from the input.
    void Came(ShortMessage message, void* buffer, int at, int& floor)
    {
        at = std::max(at, floor);
        message.when = midi::Now();
        if (buffer != nullptr && Write(buffer, message, static_cast<jack_nframes_t>(at))) {
            message.passedOn = true;
            floor = at;
        }
        cameIn.Apply(message.status, message.data1, message.data2);
        block.received.Push(message);
        if (!block.receivedWake.exchange(true, std::memory_order_acq_rel))
            (void)eventfd_write(received, 1);
    }

    // The JACK thread: the program's messages, each at the frame of its
    // stamp one period later (every note keeps the same delay after its
    // key, whenever in the cycle the key came); then an input of another
    // system's, as soon as they can.
    void PlayQueued(jack_nframes_t frames, void* buffer, int floor)
    {
        if (!pending)
            pending = block.queue.TryPop();
        // An idle cycle reads no clock.
        std::int32_t nowFrame = 0;
        midi::Stamp now = 0;
        if (pending) {
            // Where now is, in frames from this cycle's first and on our
            // clock, read together: a stamp's frame is found from its age.
            // (Asking JACK for the frame of a past time does not work on
            // every server.)
            nowFrame = static_cast<std::int32_t>(jack_frame_time(client.get()) - jack_last_frame_time(client.get()));
            now = midi::Now();
        }
        for (;;) {
            if (!pending)
                pending = block.queue.TryPop();
            if (!pending)
                break;
            const auto at =
                PlaceInCycle(DueFrame(pending->when, now, nowFrame, frames), static_cast<int>(frames), floor);
            if (!at || !Write(buffer, *pending, static_cast<jack_nframes_t>(*at)))
                break;  // due in the next cycle, or this cycle's buffer is full
            floor = *at;
            pending.reset();
        }
        while (!pending) {
            const auto passed = block.passed.TryPop();
            if (!passed || !Write(buffer, *passed, static_cast<jack_nframes_t>(floor)))
                break;
        }
        // Everything queued has gone out: what still sounds is released.
        if (!pending && releasing.load(std::memory_order_acquire) && !released.load(std::memory_order_relaxed)) {
            sounding.ReleaseAll([&](std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
                const jack_midi_data_t bytes[3] = {status, data1, data2};
                jack_midi_event_write(buffer, static_cast<jack_nframes_t>(floor), bytes, 3);
            });
            released.store(true, std::memory_order_release);
        }
    }

    // The JACK thread, while there is no output: what the program queued
    // for it would only play late on the next one.
    void DropQueued()
    {
        pending.reset();
        while (block.queue.TryPop() || block.passed.TryPop()) {
        }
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
    bool Holding(jack_port_t* out)
    {
        if (out == nullptr)
            return true;
        if (!holding.load(std::memory_order_acquire))
            return false;
        if (jack_port_connected(out) > 0) {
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
        self->Wake(1);
    }

    // A thread of JACK's, after a connection was made or undone: one
    // notice for each. (Asked of the server, the count could lag behind: the
    // graph the clients read shows a change a cycle or two late.)
    static void Connection(jack_port_id_t one, jack_port_id_t other, int made, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        jack_port_t* const in = self->input.load(std::memory_order_acquire);
        jack_port_t* const a = jack_port_by_id(self->client.get(), one);
        jack_port_t* const b = jack_port_by_id(self->client.get(), other);
        if (in == nullptr || (a != in && b != in))
            return;
        // Never below none: a notice about a port closed before this one
        // opened under the same id.
        int count = self->connectionsIn.load(std::memory_order_relaxed);
        while (!self->connectionsIn.compare_exchange_weak(count, made ? count + 1 : std::max(count - 1, 0),
                                                          std::memory_order_acq_rel)) {
        }
        const bool ours = (a == in ? b : a) == self->output.load(std::memory_order_acquire);
        if (ours && made) {
            self->loop.store(Loop::Made, std::memory_order_release);
            self->Wake(3);
        }
    }

    // The JACK thread: true while what comes in may be our own output come
    // round.
    bool Echoing(jack_port_t* in)
    {
        Loop state = loop.load(std::memory_order_acquire);
        if (state == Loop::Undone) {
            jack_port_t* const out = output.load(std::memory_order_acquire);
            if (out == nullptr || !jack_port_connected_to(in, jack_port_name(out)))
                loop.compare_exchange_strong(state, Loop::None, std::memory_order_acq_rel);
        }
        return state != Loop::None;
    }

    void Wake(char why) const { (void)!write(wakeUp, &why, 1); }

    State Start(const std::string& name)
    {
        client = OpenNamedClient(name);
        if (!client)
            return State::NoServer;
        sampleRate = jack_get_sample_rate(client.get());
        std::snprintf(block.clientName, sizeof block.clientName, "%s", jack_get_client_name(client.get()));
        jack_on_shutdown(client.get(), ServerGone, this);
        if (jack_set_process_callback(client.get(), Process, this) != 0 ||
            jack_set_port_connect_callback(client.get(), Connection, this) != 0 || jack_activate(client.get()) != 0)
            return State::Refused;
        return State::Playing;
    }

    // The main thread: opens a port and connects it as asked.
    void OpenPort(bool isOutput, const std::string& other)
    {
        std::atomic<jack_port_t*>& slot = isOutput ? output : input;
        std::atomic<jack_bridge::Destination>& outcome = isOutput ? block.destination : block.source;
        if (slot.load(std::memory_order_acquire) == nullptr) {
            jack_port_t* port = jack_port_register(client.get(), isOutput ? OutputName : InputName,
                                                   JACK_DEFAULT_MIDI_TYPE, isOutput ? JackPortIsOutput : JackPortIsInput, 0);
            if (port == nullptr) {
                outcome.store(jack_bridge::Destination::Refused, std::memory_order_release);
                return;
            }
            if (!isOutput) {
                connectionsIn.store(0, std::memory_order_relaxed);
                inputEnded.store(false, std::memory_order_relaxed);
                endingInput.store(false, std::memory_order_release);
            }
            slot.store(port, std::memory_order_release);
        }
        outcome.store(other.empty() ? jack_bridge::Destination::None
                                    : (isOutput ? ConnectOutput(other) : ConnectInput(other)),
                      std::memory_order_release);
    }

    jack_bridge::Destination ConnectOutput(const std::string& destination)
    {
        jack_port_t* other = jack_port_by_name(client.get(), destination.c_str());
        if (other == nullptr || !(jack_port_flags(other) & JackPortIsInput) ||
            std::string(jack_port_type(other)) != JACK_DEFAULT_MIDI_TYPE)
            return jack_bridge::Destination::NotFound;
        holdUntil = std::chrono::steady_clock::now() + LongestHold;
        holding.store(true, std::memory_order_release);
        if (jack_connect(client.get(), jack_port_name(output.load()), destination.c_str()) != 0) {
            holding.store(false, std::memory_order_release);
            return jack_bridge::Destination::Refused;
        }
        return jack_bridge::Destination::Connected;
    }

    jack_bridge::Destination ConnectInput(const std::string& source)
    {
        jack_port_t* other = jack_port_by_name(client.get(), source.c_str());
        if (other == nullptr || !(jack_port_flags(other) & JackPortIsOutput) ||
            std::string(jack_port_type(other)) != JACK_DEFAULT_MIDI_TYPE)
            return jack_bridge::Destination::NotFound;
        if (other == output.load() || jack_connect(client.get(), source.c_str(), jack_port_name(input.load())) != 0)
            return jack_bridge::Destination::Refused;
        return jack_bridge::Destination::Connected;
    }

    // The main thread: closes a port once the JACK thread has ended what it
    // sounds (asked through `ask`, done when `done` is set).
    void ClosePort(std::atomic<jack_port_t*>& slot, std::atomic<bool>& ask, std::atomic<bool>& done)
    {
        jack_port_t* port = slot.load(std::memory_order_acquire);
        if (port == nullptr)
            return;
        const auto start = std::chrono::steady_clock::now();
        done.store(false, std::memory_order_relaxed);
        ask.store(true, std::memory_order_release);
        WaitUntil(start, [&] { return done.load(std::memory_order_acquire); });
        // What was written in the last cycle is read by the destination in
        // that same cycle: one more makes sure it has run.
        WaitCycles(start, 2);
        slot.store(nullptr, std::memory_order_release);
        // The JACK thread may still hold the port in the cycle under way.
        WaitCycles(start, 2);
        ask.store(false, std::memory_order_release);
        if (!gone.load(std::memory_order_acquire))
            jack_port_unregister(client.get(), port);
    }

    void WaitCycles(std::chrono::steady_clock::time_point start, std::uint64_t count) const
    {
        const std::uint64_t seen = cycles.load(std::memory_order_acquire);
        WaitUntil(start, [&] { return cycles.load(std::memory_order_acquire) >= seen + count; });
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

std::unique_ptr<JackPort> JackPort::Open(jack_bridge::Block& block, int wakeUp, int received,
                                         const std::string& name)
{
    auto impl = std::make_unique<Impl>(block, wakeUp, received);
    const State state = impl->Start(name);
    State starting = State::Starting;
    // The server may have gone already, and said so.
    block.state.compare_exchange_strong(starting, state, std::memory_order_acq_rel);
    if (state != State::Playing)
        return nullptr;
    return std::unique_ptr<JackPort>(new JackPort(std::move(impl)));
}

void JackPort::Carry(const std::string& request)
{
    Impl& impl = *impl_;
    const std::size_t space = request.find(' ');
    const std::string verb = request.substr(0, space);
    const std::string other = space == std::string::npos ? "" : request.substr(space + 1);
    if (verb == jack_bridge::RequestOutput)
        impl.OpenPort(true, other);
    else if (verb == jack_bridge::RequestInput)
        impl.OpenPort(false, other);
    else if (verb == jack_bridge::RequestNoOutput)
        impl.ClosePort(impl.output, impl.releasing, impl.released);
    else if (verb == jack_bridge::RequestNoInput)
        impl.ClosePort(impl.input, impl.endingInput, impl.inputEnded);
    impl.block.answered.fetch_add(1, std::memory_order_acq_rel);
}

void JackPort::TendConnections()
{
    Impl& impl = *impl_;
    if (impl.loop.load(std::memory_order_acquire) != Impl::Loop::Made)
        return;
    // Asked of the server, which knows the connection at once: the graph
    // this client reads may not show it yet.
    jack_port_t* out = impl.output.load();
    jack_port_t* in = impl.input.load();
    if (out != nullptr && in != nullptr &&
        jack_disconnect(impl.client.get(), jack_port_name(out), jack_port_name(in)) == 0)
        app::Report(EchoReason);
    impl.loop.store(Impl::Loop::Undone, std::memory_order_release);
}

void JackPort::ReleaseAll()
{
    Impl& impl = *impl_;
    impl.ClosePort(impl.input, impl.endingInput, impl.inputEnded);
    impl.ClosePort(impl.output, impl.releasing, impl.released);
}

std::string WhyNoJackServer()
{
    return OpenClient("klavion-probe") ? "" : "no JACK server is running";
}

std::vector<std::string> JackMidiPorts(bool inputs)
{
    std::vector<std::string> names;
    const Client client = OpenClient("klavion-list");
    if (!client)
        return names;
    if (const char** ports =
            jack_get_ports(client.get(), nullptr, JACK_DEFAULT_MIDI_TYPE, inputs ? JackPortIsInput : JackPortIsOutput)) {
        for (const char** port = ports; *port != nullptr; ++port)
            names.emplace_back(*port);
        jack_free(ports);
    }
    return names;
}

}  // namespace klavion::ports
