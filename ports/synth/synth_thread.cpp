#include "ports/synth/synth_thread.h"

#include <system_error>

#include <sys/resource.h>
#include <unistd.h>

#include "app/report.h"
#include "ports/synth/audio_sinks.h"
#include "ports/synth/start_hold.h"
#include "ports/synth/synth_engine.h"

namespace klavion::ports {

namespace {

constexpr int SampleRateHz = 48000;
constexpr int YieldingNiceness = 10;
// While rendering's own queue is full, the next message waits this long.
constexpr auto RenderingFullPause = std::chrono::milliseconds(1);

// Synthesizers stopped during their start-up whose thread has not ended yet.
std::atomic<int> abandoned{0};

// Runs `work` on a thread of lowered priority and waits for it: the
// synthesizer's start-up competes for the processor with the window's
// first frame, and yields to it. A lowered priority cannot be raised again,
// and the sink's threads must not inherit it.
template <typename Work>
void Yielding(Work work)
{
    std::thread([&work] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), YieldingNiceness);
        work();
    }).join();
}

}  // namespace

// The last owner goes: the window's thread, or the synthesizer's own once it
// was abandoned during its start-up.
SynthThread::~SynthThread()
{
    sink_.reset();
    engine_.reset();
}

std::shared_ptr<SynthThread> SynthThread::Start(Options options, std::string* error)
{
    std::shared_ptr<SynthThread> self(new SynthThread);
    self->options_ = std::move(options);
    if (!self->options_.openSink)
        self->options_.openSink = OpenAudioSink;
    // Setting FluidSynth up, opening the sound device and loading the
    // soundfont all take a while; the window does not wait for any of them.
    try {
        self->thread_ = std::thread([self] {
            self->Run();
            int running = Running;
            if (!self->fate_.compare_exchange_strong(running, Finished, std::memory_order_acq_rel))
                abandoned.fetch_sub(1, std::memory_order_release);
        });
    } catch (const std::system_error& e) {
        *error = std::string("cannot start the synthesizer: ") + e.what();
        return nullptr;
    }
    return self;
}

void SynthThread::Stop()
{
    stopping_.store(true, std::memory_order_release);
    start_hold::Notify();
    Signal();
    if (!thread_.joinable())
        return;
    const Stage now = stage_.load(std::memory_order_acquire);
    if (now == Stage::Ready || now == Stage::Silent) {
        thread_.join();
        return;
    }
    abandoned.fetch_add(1, std::memory_order_relaxed);
    int running = Running;
    if (fate_.compare_exchange_strong(running, Abandoned, std::memory_order_acq_rel)) {
        thread_.detach();
        return;
    }
    // The thread saw the stop and ended in the meantime.
    abandoned.fetch_sub(1, std::memory_order_relaxed);
    thread_.join();
}

int SynthThread::AbandonedStartUps()
{
    return abandoned.load(std::memory_order_acquire);
}

void SynthThread::Signal()
{
    signal_.fetch_add(1, std::memory_order_release);
    signal_.notify_one();
}

// Each stage looks whether it has been stopped meanwhile: then nothing more
// is set up, and the thread ends.
void SynthThread::Run()
{
    start_hold::Wait(stopping_);
    if (Stopping())
        return;
    std::string why;
    Yielding([&] {
        if (!Stopping())
            engine_ = SynthEngine::Create(SampleRateHz, &why);
    });
    if (Stopping())
        return;
    if (!engine_)
        return Fail(why);
    engineView_.store(engine_.get(), std::memory_order_release);

    // The sink's threads take this thread's priority, which is why it opens
    // here.
    SynthEngine* engine = engine_.get();
    const RenderPeriod render = [engine](float* left, float* right, int frames, midi::Stamp due) {
        return engine->Render(left, right, frames, due);
    };
    // Once the server is back, nothing sounds on that was held when it went.
    const ServerConnection connection = [this](bool gone) {
        serverGone_.store(gone, std::memory_order_release);
        if (!gone) {
            serverBack_.store(true, std::memory_order_release);
            Signal();
        }
    };
    sink_ = options_.openSink(SampleRateHz, render, connection, &why);
    if (Stopping())
        return;
    if (!sink_)
        return Fail(why);
    engine->OnWay([sink = sink_.get()] { sink->Wake(); });

    stage_.store(Stage::Loading, std::memory_order_release);
    bool loaded = false;
    Yielding([&] { loaded = engine->LoadSoundFont(options_.soundFont); });
    if (Stopping())
        return;
    if (!loaded)
        return Fail("cannot load soundfont " + options_.soundFont);
    {
        std::lock_guard lock(mutex_);
        stage_.store(Stage::Ready, std::memory_order_release);
    }
    settled_.notify_all();
    Serve();
}

// Said in the window, and in one line on stderr.
void SynthThread::Fail(const std::string& why)
{
    app::Report(why + "; running without sound");
    {
        std::lock_guard lock(mutex_);
        trouble_ = why;
        stage_.store(Stage::Silent, std::memory_order_release);
    }
    settled_.notify_all();
}

// Hands queued messages to the engine until stopped; what is still queued
// then is dropped with it.
void SynthThread::Serve()
{
    for (;;) {
        const std::uint32_t seen = signal_.load(std::memory_order_acquire);
        if (Stopping())
            return;
        bool full = false;
        // The window's lane, then the input's: each keeps its own order.
        const auto drain = [&](Lane& queue, std::optional<ShortMessage>& held) {
            std::uint64_t taken = 0;
            while (!full) {
                if (!held)
                    held = queue.TryPop();
                if (!held)
                    break;
                if (!engine_->Take(*held)) {
                    full = true;
                    break;
                }
                held.reset();
                ++taken;
            }
            return taken;
        };
        const std::uint64_t count = drain(queue_, held_);
        drain(passed_, heldPassed_);
        if (serverBack_.exchange(false, std::memory_order_acquire)) {
            // Every note ends; it also wakes rendering, which may have
            // rested meanwhile.
            while (!engine_->Take({0, 0, 0, midi::Now()}))
                std::this_thread::sleep_for(RenderingFullPause);
        }
        if (count > 0) {
            {
                std::lock_guard lock(mutex_);
                applied_.fetch_add(count, std::memory_order_release);
            }
            settled_.notify_all();
        }
        if (full)
            std::this_thread::sleep_for(RenderingFullPause);
        else
            signal_.wait(seen, std::memory_order_acquire);
    }
}

void SynthThread::Send(const ShortMessage& message)
{
    if (stage_.load(std::memory_order_acquire) == Stage::Silent)
        return;
    const int pushed = queue_.Push(message);
    sent_.store(sent_.load(std::memory_order_relaxed) + pushed, std::memory_order_relaxed);
    Signal();
}

void SynthThread::PassOn(const ShortMessage& message)
{
    if (stage_.load(std::memory_order_acquire) == Stage::Silent)
        return;
    passed_.Push(message);
    Signal();
}

std::string SynthThread::Trouble() const
{
    if (serverGone_.load(std::memory_order_acquire))
        return "the sound server has gone";
    std::lock_guard lock(mutex_);
    return trouble_;
}

SynthThread::Stage SynthThread::CurrentStage() const
{
    return stage_.load(std::memory_order_acquire);
}

bool SynthThread::Settled(std::uint64_t target) const
{
    const Stage now = stage_.load(std::memory_order_acquire);
    return now == Stage::Silent || (now == Stage::Ready && applied_.load(std::memory_order_acquire) >= target);
}

bool SynthThread::WaitUntilSettled()
{
    const std::uint64_t target = sent_.load(std::memory_order_relaxed);
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return Settled(target); });
    return stage_.load() == Stage::Ready;
}

int SynthThread::ProgramOf(int channel) const
{
    const SynthEngine* engine = engineView_.load(std::memory_order_acquire);
    return engine != nullptr ? engine->ProgramOf(channel) : 0;
}

bool SynthThread::Resting() const
{
    const SynthEngine* engine = engineView_.load(std::memory_order_acquire);
    return engine != nullptr && engine->Resting();
}

}  // namespace klavion::ports
