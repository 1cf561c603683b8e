#include "outputs/jack_session.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <thread>

#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

namespace klavion::outputs {

namespace {

using jack_bridge::State;

// How long the port process may take to open its client: far more than a
// server that answers needs.
constexpr auto LongestStart = std::chrono::seconds(3);
// A request: a port's close releases what sounds and waits for it to go out
// (250 ms at most); a connection is one round trip to the server.
constexpr auto LongestRequest = std::chrono::seconds(2);
// At the end: the port process releases what sounds, waits for it to go
// out (250 ms at most) and ends.
constexpr auto LongestFinish = std::chrono::milliseconds(500);
// As the port process says it on stderr.
constexpr const char* ServerGoneReason = "the JACK server has gone; choose JACK again once it runs";
constexpr const char* PortEndedReason = "the JACK port process has ended; choose JACK again";

// Held while the session running now is read, or replaced by one joining.
std::mutex joining;

std::weak_ptr<JackSession>& Current()
{
    static std::weak_ptr<JackSession> current;
    return current;
}

}  // namespace

// The shared block, in memory of its own that the port process maps too.
class JackSession::SharedBlock {
public:
    static std::unique_ptr<SharedBlock> Create()
    {
        const int fd = memfd_create("klavion-jack", MFD_CLOEXEC);
        if (fd < 0)
            return nullptr;
        void* mapped = MAP_FAILED;
        if (ftruncate(fd, sizeof(jack_bridge::Block)) == 0)
            mapped = mmap(nullptr, sizeof(jack_bridge::Block), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped == MAP_FAILED) {
            close(fd);
            return nullptr;
        }
        return std::unique_ptr<SharedBlock>(new SharedBlock(fd, new (mapped) jack_bridge::Block));
    }
    ~SharedBlock()
    {
        block_->~Block();
        munmap(block_, sizeof(jack_bridge::Block));
        close(fd_);
    }
    jack_bridge::Block& Get() const { return *block_; }
    int Descriptor() const { return fd_; }

private:
    SharedBlock(int fd, jack_bridge::Block* block) : fd_(fd), block_(block) {}
    int fd_;
    jack_bridge::Block* block_;
};

JackSession::JackSession(std::unique_ptr<SharedBlock> shared, int inputWake, port_process::Running process)
    : shared_(std::move(shared)), inputWake_(inputWake), process_(process)
{
}

// The port process releases what still sounds (an external synthesizer
// outlives us) before it ends; so it does when the program ends any other
// way, its lifeline then closed by the system.
JackSession::~JackSession()
{
    if (!ended_)
        port_process::Finish(process_, LongestFinish);
    else
        close(process_.lifeline);
    close(inputWake_);
}

std::shared_ptr<JackSession> JackSession::Join(const std::string& purpose, std::string* error)
{
    const std::lock_guard lock(joining);
    if (auto running = Current().lock(); running && running->Trouble().empty())
        return running;
    auto shared = SharedBlock::Create();
    const int inputWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!shared || inputWake < 0) {
        *error = "cannot open the JACK " + purpose + " port: " + std::strerror(errno);
        if (inputWake >= 0)
            close(inputWake);
        return nullptr;
    }
    const auto process = port_process::Start({"port"}, shared->Descriptor(), inputWake, error);
    if (!process) {
        close(inputWake);
        return nullptr;
    }
    std::shared_ptr<JackSession> session(new JackSession(std::move(shared), inputWake, *process));
    if (const std::string why = session->WaitForStart(purpose); !why.empty()) {
        *error = why;
        return nullptr;
    }
    Current() = session;
    return session;
}

std::string JackSession::RunningClientName()
{
    const std::lock_guard lock(joining);
    const auto running = Current().lock();
    return running ? std::string(running->Block().clientName) : std::string();
}

jack_bridge::Block& JackSession::Block() const
{
    return shared_->Get();
}

bool JackSession::Ask(const std::string& request)
{
    const std::string line = request + "\n";
    std::uint32_t target = 0;
    {
        const std::lock_guard lock(asking_);
        if (send(process_.lifeline, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
            return false;
        target = ++asked_;
    }
    const auto deadline = std::chrono::steady_clock::now() + LongestRequest;
    while (Block().answered.load(std::memory_order_acquire) < target) {
        if (!Trouble().empty() || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string JackSession::Trouble() const
{
    if (Block().state.load(std::memory_order_acquire) == State::Gone)
        return ServerGoneReason;
    if (!ended_ && port_process::Ended(process_.pid))
        ended_ = true;
    return ended_ ? PortEndedReason : "";
}

// Waits until the port process plays or says why not; empty when it plays.
std::string JackSession::WaitForStart(const std::string& purpose)
{
    const auto deadline = std::chrono::steady_clock::now() + LongestStart;
    for (;;) {
        const State state = Block().state.load(std::memory_order_acquire);
        if (state == State::Playing)
            return {};
        if (state == State::NoServer)
            return "no JACK server is running for " + purpose;
        if (state != State::Starting)
            return "cannot open the JACK " + purpose + " port";
        if (port_process::Ended(process_.pid)) {
            ended_ = true;
            return "the JACK port process ended at its start";
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return "the JACK server does not answer";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace klavion::outputs
