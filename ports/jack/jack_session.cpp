#include "ports/jack/jack_session.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/report.h"

namespace klavion::ports {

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
// A port process that ends unasked is started again, but not in a loop: one
// that ends again at once (a broken installation, a server that throws it
// out as soon as it plays) would take a start, a client and a line on
// stderr every few milliseconds. Three within ten seconds is more than
// crashes one at a time ever come, and a start takes far less.
constexpr int MostRestarts = 3;
constexpr auto RestartSpan = std::chrono::seconds(10);
constexpr auto Poll = std::chrono::milliseconds(1);
// A port process started again may wait for the server for a while: one
// whose client was killed in mid-cycle holds every other for seconds (a
// synchronous server waits out its timeout on the dead one) before it
// answers again.
constexpr auto LongestRestart = std::chrono::seconds(15);

// Held while the session running now is read, or replaced by one joining:
// the window's thread and the worker's both join.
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
    : shared_(std::move(shared)), inputWake_(inputWake), process_(process), limit_(MostRestarts, RestartSpan)
{
}

// The port process releases what still sounds (an external synthesizer
// outlives us) before it ends; so it does when the program ends any other
// way, its lifeline then closed by the system.
JackSession::~JackSession()
{
    if (watcher_.joinable()) {
        stopping_.store(true, std::memory_order_release);
        (void)eventfd_write(stop_, 1);
        watcher_.join();
    }
    if (stop_ >= 0)
        close(stop_);
    if (!ended_)
        port_process::Finish(process_, LongestFinish);
    else if (process_.lifeline >= 0)
        close(process_.lifeline);
    close(inputWake_);
}

std::shared_ptr<JackSession> JackSession::Join(const std::string& purpose, std::string* error)
{
    const std::lock_guard lock(joining);
    // One being started again is as good as running.
    if (auto running = Current().lock(); running && !running->Over())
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
    session->stop_ = eventfd(0, EFD_CLOEXEC);
    if (session->stop_ >= 0)
        session->watcher_ = std::thread([raw = session.get()] { raw->Watch(); });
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
        const std::lock_guard lock(mutex_);
        // Remembered for a port process started again, whether or not this
        // one carries it out.
        const std::string verb = request.substr(0, request.find(' '));
        if (verb == jack_bridge::RequestOutput || verb == jack_bridge::RequestNoOutput)
            outputLine_ = verb == jack_bridge::RequestOutput ? request : "";
        else if (verb == jack_bridge::RequestInput || verb == jack_bridge::RequestNoInput)
            inputLine_ = verb == jack_bridge::RequestInput ? request : "";
        if (ended_ ||
            send(process_.lifeline, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
            return false;
        target = ++asked_;
    }
    // A port process started again meanwhile counts this one as carried
    // out: it was asked again of the new one.
    const auto deadline = std::chrono::steady_clock::now() + LongestRequest;
    while (Block().answered.load(std::memory_order_acquire) < target) {
        if (Over() || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(Poll);
    }
    return true;
}

std::string JackSession::Trouble() const
{
    if (Block().state.load(std::memory_order_acquire) == State::Gone)
        return ServerGoneReason;
    const std::lock_guard lock(mutex_);
    return trouble_;
}

std::string JackSession::Notice() const
{
    const std::lock_guard lock(mutex_);
    return notice_;
}

void JackSession::SetRenewed(std::function<void()> renewed)
{
    const std::lock_guard lock(renewing_);
    renewed_ = std::move(renewed);
}

bool JackSession::Over() const
{
    return over_.load(std::memory_order_acquire) || Block().state.load(std::memory_order_acquire) == State::Gone;
}

void JackSession::Watch()
{
    for (;;) {
        int lifeline = -1;
        pid_t pid = -1;
        {
            const std::lock_guard lock(mutex_);
            lifeline = process_.lifeline;
            pid = process_.pid;
        }
        // The port process never writes on its lifeline: it becomes
        // readable (its end) only when the process has ended. A stopped one
        // is only waited for.
        pollfd watched[2] = {{lifeline, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents != 0 || stopping_.load(std::memory_order_acquire))
            return;
        if (watched[0].revents == 0)
            continue;
        const int waitStatus = port_process::Reap(pid, LongestFinish);
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
        }
        // Its server went away (the port process said so) or it kept ending:
        // JACK is chosen again from the menu.
        if (Block().state.load(std::memory_order_acquire) == State::Gone || !Restart(waitStatus)) {
            over_.store(true, std::memory_order_release);
            return;
        }
    }
}

bool JackSession::Restart(int waitStatus)
{
    const std::string how = port_process::HowItEnded(waitStatus);
    if (!limit_.Allow(RestartLimit::Clock::now())) {
        GiveUp("the JACK port process keeps ending (" + how + "); choose JACK again");
        return false;
    }
    const std::string why = "the JACK port process ended (" + how + "); starting it again";
    app::Report(why);
    jack_bridge::Block& block = Block();
    const std::string name = block.clientName;
    std::uint32_t target = 0;
    {
        const std::lock_guard lock(mutex_);
        trouble_ = why;
        // Nothing of the one before is waited for again: what it was asked
        // and did not carry out is asked of the new one below.
        block.answered.store(asked_, std::memory_order_release);
        block.state.store(State::Starting, std::memory_order_release);
        block.destination.store(jack_bridge::Destination::None, std::memory_order_relaxed);
        block.source.store(jack_bridge::Destination::None, std::memory_order_relaxed);
        block.receivedWake.store(false, std::memory_order_release);
        close(process_.lifeline);
        process_.lifeline = -1;
        std::string error;
        const auto started = port_process::Start({"port", name}, shared_->Descriptor(), inputWake_, &error);
        if (!started) {
            trouble_ = error;
            app::Report(error);
            return false;
        }
        process_ = *started;
        ended_ = false;
        // It reads them once its client plays.
        for (const std::string* request : {&outputLine_, &inputLine_}) {
            const std::string line = *request + "\n";
            if (!request->empty() &&
                send(process_.lifeline, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size()))
                ++asked_;
        }
        target = asked_;
    }
    if (!WaitForRestart(target))
        return false;
    // Told only of one that plays: one that ended meanwhile is the watch's
    // again.
    if (stopping_.load(std::memory_order_acquire) || block.state.load(std::memory_order_acquire) != State::Playing ||
        block.answered.load(std::memory_order_acquire) < target)
        return true;
    {
        const std::lock_guard lock(mutex_);
        trouble_.clear();
        notice_ = "the JACK port process ended (" + how + ") and was started again";
    }
    // The input's thread ends what came in before and still sounds.
    restarts_.fetch_add(1, std::memory_order_acq_rel);
    (void)eventfd_write(inputWake_, 1);
    const std::lock_guard lock(renewing_);
    if (renewed_)
        renewed_();
    return true;
}

bool JackSession::WaitForRestart(std::uint32_t target)
{
    const jack_bridge::Block& block = Block();
    const auto deadline = std::chrono::steady_clock::now() + LongestRestart;
    int lifeline = -1;
    {
        const std::lock_guard lock(mutex_);
        lifeline = process_.lifeline;
    }
    for (;;) {
        if (stopping_.load(std::memory_order_acquire))
            return true;  // the watch ends too
        const State state = block.state.load(std::memory_order_acquire);
        if (state == State::NoServer || state == State::Gone) {
            GiveUp(ServerGoneReason);
            return false;
        }
        if (state == State::Refused) {
            GiveUp("the JACK server refused the port; choose JACK again");
            return false;
        }
        if (state == State::Playing && block.answered.load(std::memory_order_acquire) >= target)
            return true;
        pollfd ended{lifeline, POLLIN, 0};
        if (poll(&ended, 1, 0) > 0)
            return true;  // it ended already: the watch starts another or gives up
        if (std::chrono::steady_clock::now() >= deadline) {
            GiveUp("the JACK server does not answer; choose JACK again");
            return false;
        }
        std::this_thread::sleep_for(Poll);
    }
}

// The session's thread: the port process is left ended, and JACK is chosen
// again from the menu.
void JackSession::GiveUp(const std::string& why)
{
    app::Report(why);
    port_process::Running running;
    bool finish = false;
    {
        const std::lock_guard lock(mutex_);
        trouble_ = why;
        finish = !ended_;
        running = process_;
        process_.lifeline = -1;
        ended_ = true;
    }
    // Outside the lock: the window's thread asks for the trouble meanwhile.
    if (finish)
        port_process::Finish(running, LongestFinish);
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

}  // namespace klavion::ports
