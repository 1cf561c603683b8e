#include "outputs/jack_midi_output.h"

#include <cstring>
#include <new>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

#include "app/report.h"
#include "midi/message_time.h"
#include "outputs/jack/bridge_block.h"
#include "outputs/jack/port_process.h"

namespace klavion::outputs {

namespace {

using jack_bridge::Block;
using jack_bridge::Destination;
using jack_bridge::State;

// How long the port process may take to open its client: far more than a
// server that answers needs.
constexpr auto LongestStart = std::chrono::seconds(3);
// The probe and the list of destinations, likewise.
constexpr auto LongestQuestion = std::chrono::seconds(2);
// At the close: the port process releases what sounds, waits for it to go
// out (250 ms at most) and ends.
constexpr auto LongestFinish = std::chrono::milliseconds(500);
// As the port process says it on stderr.
constexpr const char* ServerGoneReason = "the JACK server has gone; choose JACK again once it runs";
constexpr const char* PortEndedReason = "the JACK port process has ended; choose JACK again";

// The shared block, in memory of its own that the port process maps too.
class SharedBlock {
public:
    static std::unique_ptr<SharedBlock> Create()
    {
        const int fd = memfd_create("klavion-jack", MFD_CLOEXEC);
        if (fd < 0)
            return nullptr;
        void* mapped = MAP_FAILED;
        if (ftruncate(fd, sizeof(Block)) == 0)
            mapped = mmap(nullptr, sizeof(Block), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped == MAP_FAILED) {
            close(fd);
            return nullptr;
        }
        return std::unique_ptr<SharedBlock>(new SharedBlock(fd, new (mapped) Block));
    }
    ~SharedBlock()
    {
        block_->~Block();
        munmap(block_, sizeof(Block));
        close(fd_);
    }
    Block& Get() const { return *block_; }
    int Descriptor() const { return fd_; }

private:
    SharedBlock(int fd, Block* block) : fd_(fd), block_(block) {}
    int fd_;
    Block* block_;
};

class JackMidiOutput final : public midi::MidiOutput {
public:
    JackMidiOutput(std::unique_ptr<SharedBlock> shared, port_process::Running process)
        : shared_(std::move(shared)), process_(process)
    {
    }

    // The port process releases what still sounds (an external synthesizer
    // outlives us) before it ends; so it does when the program ends any
    // other way, its lifeline then closed by the system.
    ~JackMidiOutput() override
    {
        if (!ended_)
            port_process::Finish(process_, LongestFinish);
        else
            close(process_.lifeline);
    }

    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        if (shared_->Get().state.load(std::memory_order_acquire) != State::Playing)
            return;
        shared_->Get().queue.Push({status, data1, data2, midi::MessageStamp()});
    }

    std::string Trouble() const override
    {
        if (shared_->Get().state.load(std::memory_order_acquire) == State::Gone)
            return ServerGoneReason;
        if (!ended_ && port_process::Ended(process_.pid))
            ended_ = true;
        return ended_ ? PortEndedReason : "";
    }

    // The window's thread: waits until the port process plays or says why
    // not; empty when it plays.
    std::string WaitForStart()
    {
        const auto deadline = std::chrono::steady_clock::now() + LongestStart;
        for (;;) {
            const State state = shared_->Get().state.load(std::memory_order_acquire);
            if (state == State::Playing)
                return {};
            if (state == State::NoServer)
                return "no JACK server is running for MIDI output";
            if (state != State::Starting)
                return "cannot open the JACK MIDI output port";
            if (port_process::Ended(process_.pid)) {
                ended_ = true;
                return "the JACK port process ended at its start";
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return "the JACK server does not answer";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    Destination DestinationOutcome() const
    {
        return shared_->Get().destination.load(std::memory_order_acquire);
    }

private:
    std::unique_ptr<SharedBlock> shared_;
    port_process::Running process_;
    mutable bool ended_ = false;  // reaped
};

}  // namespace

std::unique_ptr<midi::MidiOutput> OpenJackMidiOutput(const app::Choice& connectTo, std::string* error)
{
    auto shared = SharedBlock::Create();
    if (!shared) {
        *error = std::string("cannot open the JACK MIDI output port: ") + std::strerror(errno);
        return nullptr;
    }
    std::vector<std::string> arguments{"port"};
    if (!connectTo.value.empty())
        arguments.push_back(connectTo.value);
    const int descriptor = shared->Descriptor();
    const auto process = port_process::Start(arguments, descriptor, error);
    if (!process)
        return nullptr;
    auto output = std::make_unique<JackMidiOutput>(std::move(shared), *process);
    if (const std::string why = output->WaitForStart(); !why.empty()) {
        *error = why;
        return nullptr;
    }
    // The port is there to patch whether or not the destination is.
    const Destination outcome = output->DestinationOutcome();
    if (outcome == Destination::NotFound || outcome == Destination::Refused)
        *error = "MIDI destination \"" + connectTo.value + "\" " +
                 (outcome == Destination::NotFound ? "not found" : "cannot connect") +
                 "; the port is left unconnected (" + connectTo.source + ")";
    return output;
}

std::string WhyJackUnreachable()
{
    std::string output;
    const std::optional<int> status = port_process::Run({"probe"}, LongestQuestion, &output);
    if (!status)
        return "the JACK server does not answer";
    return *status == 0 ? "" : "no JACK server is running";
}

std::vector<std::string> JackDestinations()
{
    std::string output;
    std::vector<std::string> names;
    if (port_process::Run({"list"}, LongestQuestion, &output) != 0)
        return names;
    for (std::size_t start = 0; start < output.size();) {
        const std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            break;
        if (end > start)
            names.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace klavion::outputs
