#include "outputs/fluid_synth_output.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/report.h"
#include "midi/midi_message.h"
#include "outputs/audio_library_quiet.h"
#include "outputs/message_queue.h"
#include "outputs/synth/audio_devices.h"
#include "outputs/synth/fluid_library.h"
#include "outputs/synth/pulse_stream.h"
#include "outputs/synth/rest_gate.h"
#include "outputs/synth/start_hold.h"

namespace klavion::outputs {

namespace {

constexpr double SampleRateHz = 48000.0;
// Two periods of 256 frames: about 10 ms between a key and its sound.
constexpr int PeriodFrames = 256;
constexpr int Periods = 2;
constexpr double Gain = 0.5;
constexpr int Channels = 16;
// Rendering rests once its output has stayed below this level (-100 dBFS)
// for this long: long enough for a reverb tail to die away unheard.
constexpr float SilenceLevel = 1e-5f;
constexpr int TailFrames = 3 * 48000;
constexpr int YieldingNiceness = 10;
// Far more messages than hands and a keyboard can send while the soundfont
// loads; each is three bytes.
constexpr std::size_t QueueLength = 4096;

// Synthesizers dropped during their start-up whose thread has not ended yet.
std::atomic<int> abandoned{0};

float Peak(int count, float* buffers[], int frames)
{
    float peak = 0.0f;
    for (int b = 0; b < count; ++b) {
        if (buffers[b] == nullptr)
            continue;
        for (int i = 0; i < frames; ++i)
            peak = std::max(peak, std::fabs(buffers[b][i]));
    }
    return peak;
}

}  // namespace

struct FluidSynthOutput::Impl {
    Options options;

    // Set before anything else by the synthesizer's thread, and read by the
    // audio thread only once `rendered` is published.
    const FluidLibrary* fluid = nullptr;

    // The synthesizer's thread only, until it has ended.
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    std::unique_ptr<PulseStream> pulse;  // instead of `driver` on the sound server
    std::array<int, Channels> wantedProgram{};
    std::bitset<Channels> presetChosen;

    // Sender to the synthesizer's thread. `signal` moves on after every
    // message and at the end, and the thread sleeps on it when idle.
    MidiMessageQueue<QueueLength> queue;
    std::atomic<std::uint32_t> signal{0};
    std::atomic<bool> stopping{false};
    // Who is left holding the thread: it and the output's destructor settle
    // this once, whichever comes second cleaning up.
    enum Fate { Running, Finished, Abandoned };
    std::atomic<int> fate{Running};
    std::atomic<std::uint64_t> sent{0};     // written by the sender only
    std::atomic<std::uint64_t> applied{0};  // written by the synthesizer's thread only
    std::atomic<Stage> stage{Stage::Starting};
    std::array<std::atomic<int>, Channels> programs{};

    // Rendering, on the audio thread: `rendered` is published once the
    // synthesizer exists. The synthesizer's thread wakes the gate after
    // applying messages, so rendering wakes the next period.
    std::atomic<fluid_synth_t*> rendered{nullptr};
    RestGate gate{TailFrames, SilenceLevel};

    // The sound server: gone while it is away (the stream's thread sets it);
    // `serverBack` asks the synthesizer's thread to end every note.
    std::atomic<bool> serverGone{false};
    std::atomic<bool> serverBack{false};

    mutable std::mutex mutex;
    std::condition_variable settled;
    std::string trouble;  // why it cannot sound, once known

    std::thread thread;

    // The last owner goes: the window's thread, or the synthesizer's own
    // once it was abandoned during its start-up.
    ~Impl()
    {
        pulse.reset();
        if (driver)
            fluid->delete_fluid_audio_driver(driver);
        if (synth)
            fluid->delete_fluid_synth(synth);
        if (settings)
            fluid->delete_fluid_settings(settings);
    }

    void Signal()
    {
        signal.fetch_add(1, std::memory_order_release);
        signal.notify_one();
    }

    // Audio thread: renders one period into the driver's zeroed buffers.
    // Takes no lock: FluidSynth renders from its own lock-free event queue.
    static int RenderPeriod(void* data, int frames, int fxCount, float* fx[], int outCount, float* out[])
    {
        auto* self = static_cast<Impl*>(data);
        fluid_synth_t* synth = self->rendered.load(std::memory_order_acquire);
        const FluidLibrary* fluid = self->fluid;
        const std::optional<std::uint64_t> seen = self->gate.Enter();
        if (synth == nullptr || !seen)
            return FLUID_OK;  // silence, and no work for it
        int result;
        float peak;
        if (fxCount == 0) {
            // Mix reverb and chorus into the dry output.
            float* effects[4] = {out[0], out[1], out[0], out[1]};
            result = fluid->fluid_synth_process(synth, frames, 4, effects, outCount, out);
            peak = Peak(outCount, out, frames);
        } else {
            result = fluid->fluid_synth_process(synth, frames, fxCount, fx, outCount, out);
            peak = std::max(Peak(outCount, out, frames), Peak(fxCount, fx, frames));
        }
        self->gate.Rendered(*seen, peak, frames);
        return result;
    }

    // The synthesizer's thread, from start to end.
    // Runs `work` on a thread of lowered priority and waits for it: the
    // synthesizer's start-up competes for the processor with the window's
    // first frame, and yields to it. A lowered priority cannot be raised
    // again, and the audio driver's threads must not inherit it.
    template <typename Work>
    static void Yielding(Work work)
    {
        std::thread([&work] {
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), YieldingNiceness);
            work();
        }).join();
    }

    bool Stopping() const { return stopping.load(std::memory_order_acquire); }

    // Each stage looks whether the output has been dropped meanwhile: then
    // nothing more is set up, and the thread ends.
    void Run()
    {
        start_hold::Wait(stopping);
        if (Stopping())
            return;
        std::string why;
        bool setUp = false;
        Yielding([&] {
            fluid = OpenFluidLibrary(&why);
            setUp = fluid != nullptr && !Stopping() && SetUp();
        });
        if (Stopping())
            return;
        if (fluid == nullptr) {
            Fail("cannot load the synthesizer: " + why,
                 "cannot load the synthesizer (" + why + "); running without sound");
            return;
        }
        if (!setUp) {
            Fail("cannot set up the synthesizer", "cannot set up the synthesizer; running without sound");
            return;
        }
        rendered.store(synth, std::memory_order_release);
        const bool audio = !options.withAudio || OpenAudio();
        if (Stopping())
            return;
        if (!audio) {
            Fail("no sound device available", "no sound device available; running without sound");
            return;
        }
        stage.store(Stage::Loading, std::memory_order_release);
        const bool loaded = LoadSoundFont();
        if (Stopping())
            return;
        if (!loaded) {
            const std::string path = options.soundFont;
            Fail("cannot load soundfont " + path, "cannot load soundfont " + path + "; running without sound");
            return;
        }
        {
            std::lock_guard lock(mutex);
            stage.store(Stage::Ready, std::memory_order_release);
        }
        settled.notify_all();
        Serve();
    }

    bool SetUp()
    {
        settings = fluid->new_fluid_settings();
        if (settings == nullptr)
            return false;
        fluid->fluid_settings_setnum(settings, "synth.sample-rate", SampleRateHz);
        fluid->fluid_settings_setnum(settings, "synth.gain", Gain);
        // Only the presets that channels play hold their samples in memory.
        fluid->fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        fluid->fluid_settings_setint(settings, "audio.period-size", PeriodFrames);
        fluid->fluid_settings_setint(settings, "audio.periods", Periods);
        fluid->fluid_settings_setint(settings, "audio.jack.autoconnect", 1);
        fluid->fluid_settings_setstr(settings, "audio.jack.id", "klavion");
        synth = fluid->new_fluid_synth(settings);
        return synth != nullptr;
    }


    // The first audio device that opens. Its threads take this thread's
    // priority, which is why this runs on this thread.
    bool OpenAudio()
    {
        for (const AudioDevice& device : AudioDevices) {
            if (device.fluidDriver == nullptr ? OpenSoundServer() : OpenDriver(device.fluidDriver))
                return true;
        }
        return false;
    }

    bool OpenDriver(const char* name)
    {
        fluid->fluid_settings_setstr(settings, "audio.driver", name);
        driver = fluid->new_fluid_audio_driver2(settings, RenderPeriod, this);
        return driver != nullptr;
    }

    bool OpenSoundServer()
    {
        if (SoundServerReachable()) {
            std::string why;
            const auto render = [this](float* left, float* right, int frames) {
                float* out[2] = {left, right};
                RenderPeriod(this, frames, 0, nullptr, 2, out);
                return gate.Resting();
            };
            // Once the server is back, nothing sounds on that was held
            // when it went.
            const auto connection = [this](bool gone) {
                serverGone.store(gone, std::memory_order_release);
                if (!gone) {
                    serverBack.store(true, std::memory_order_release);
                    Signal();
                }
            };
            pulse = PulseStream::Open({static_cast<int>(SampleRateHz), PeriodFrames, Periods}, render, connection,
                                      &why);
            return pulse != nullptr;
        }
        return false;
    }

    // Reads the soundfont's presets, no samples yet. No channel takes a
    // preset here: each takes its own the first time a message reaches it,
    // so that only the presets in use load their samples (the percussion
    // kit alone is 11 MB).
    bool LoadSoundFont()
    {
        bool ok = false;
        Yielding([&] { ok = fluid->fluid_synth_sfload(synth, options.soundFont.c_str(), 0) != FLUID_FAILED; });
        return ok;
    }

    // `why` for the window, `report` for the one line on stderr.
    void Fail(const std::string& why, const std::string& report)
    {
        app::Report(report);
        {
            std::lock_guard lock(mutex);
            trouble = why;
            stage.store(Stage::Silent, std::memory_order_release);
        }
        settled.notify_all();
    }

    // Applies queued messages until the output is dropped; once it is, what
    // is still queued is dropped with it.
    void Serve()
    {
        for (;;) {
            const std::uint32_t seen = signal.load(std::memory_order_acquire);
            if (Stopping())
                return;
            std::uint64_t count = 0;
            while (const std::optional<ShortMessage> message = queue.TryPop()) {
                Apply(*message);
                ++count;
            }
            if (serverBack.exchange(false, std::memory_order_acquire)) {
                fluid->fluid_synth_all_notes_off(synth, -1);
                ++count;  // wakes the renderer, which may have rested meanwhile
            }
            if (count > 0) {
                gate.Wake();
                if (pulse)
                    pulse->Wake();
                {
                    std::lock_guard lock(mutex);
                    applied.fetch_add(count, std::memory_order_release);
                }
                settled.notify_all();
            }
            signal.wait(seen, std::memory_order_acquire);
        }
    }

    void ChoosePreset(int channel)
    {
        if (presetChosen.test(channel))
            return;
        presetChosen.set(channel);
        fluid->fluid_synth_program_change(synth, channel, wantedProgram[channel]);
    }

    void Apply(const ShortMessage& message)
    {
        if (message.IsAllNotesOff()) {
            // Some release may have been lost with the messages that did
            // not fit: no note may hang.
            fluid->fluid_synth_all_notes_off(synth, -1);
            return;
        }
        const int channel = midi::ChannelOf(message.status);
        switch (midi::KindOf(message.status)) {
        case midi::NoteOff:
            fluid->fluid_synth_noteoff(synth, channel, message.data1);
            break;
        case midi::NoteOn:
            // Velocity 0 is a release.
            if (message.data2 == 0) {
                fluid->fluid_synth_noteoff(synth, channel, message.data1);
            } else {
                ChoosePreset(channel);
                fluid->fluid_synth_noteon(synth, channel, message.data1, message.data2);
            }
            break;
        case midi::ControlChange:
            ChoosePreset(channel);
            fluid->fluid_synth_cc(synth, channel, message.data1, message.data2);
            break;
        case midi::ProgramChange: {
            wantedProgram[channel] = message.data1;
            presetChosen.set(channel);
            fluid->fluid_synth_program_change(synth, channel, message.data1);
            int soundFont = 0, bank = 0, preset = 0;
            fluid->fluid_synth_get_program(synth, channel, &soundFont, &bank, &preset);
            programs[channel].store(preset, std::memory_order_relaxed);
            break;
        }
        default:
            break;
        }
    }

    bool Settled(std::uint64_t target) const
    {
        const Stage now = stage.load(std::memory_order_acquire);
        return now == Stage::Silent ||
               (now == Stage::Ready && applied.load(std::memory_order_acquire) >= target);
    }
};

FluidSynthOutput::FluidSynthOutput(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The window's thread never waits for a stage of the start-up (a stalled
// sound server, a large soundfont): a thread still starting is left to end
// by itself, and takes the synthesizer with it.
FluidSynthOutput::~FluidSynthOutput()
{
    Impl& impl = *impl_;
    impl.stopping.store(true, std::memory_order_release);
    start_hold::Notify();
    impl.Signal();
    if (!impl.thread.joinable())
        return;
    const Stage now = impl.stage.load(std::memory_order_acquire);
    if (now == Stage::Ready || now == Stage::Silent) {
        impl.thread.join();
        return;
    }
    abandoned.fetch_add(1, std::memory_order_relaxed);
    int running = Impl::Running;
    if (impl.fate.compare_exchange_strong(running, Impl::Abandoned, std::memory_order_acq_rel)) {
        impl.thread.detach();
        return;
    }
    // The thread saw the drop and ended in the meantime.
    abandoned.fetch_sub(1, std::memory_order_relaxed);
    impl.thread.join();
}

int FluidSynthOutput::AbandonedStartUps()
{
    return abandoned.load(std::memory_order_acquire);
}

void FluidSynthOutput::HoldBackStart(std::chrono::milliseconds longest)
{
    start_hold::Hold(longest);
}

void FluidSynthOutput::ReleaseStart()
{
    start_hold::Release();
}

std::unique_ptr<FluidSynthOutput> FluidSynthOutput::Create(const Options& options, std::string* error)
{
    QuietAudioLibraries();
    auto impl = std::make_shared<Impl>();
    impl->options = options;
    // Setting FluidSynth up, opening the sound device and loading the
    // soundfont all take a while; the window does not wait for any of them.
    try {
        impl->thread = std::thread([self = impl] {
            self->Run();
            int running = Impl::Running;
            if (!self->fate.compare_exchange_strong(running, Impl::Finished, std::memory_order_acq_rel))
                abandoned.fetch_sub(1, std::memory_order_release);
        });
    } catch (const std::system_error& e) {
        *error = std::string("cannot start the synthesizer: ") + e.what();
        return nullptr;
    }
    return std::unique_ptr<FluidSynthOutput>(new FluidSynthOutput(std::move(impl)));
}

void FluidSynthOutput::Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    Impl& impl = *impl_;
    if (impl.stage.load(std::memory_order_acquire) == Stage::Silent)
        return;
    const int pushed = impl.queue.Push({status, data1, data2});
    impl.sent.store(impl.sent.load(std::memory_order_relaxed) + pushed, std::memory_order_relaxed);
    impl.Signal();
}

std::string FluidSynthOutput::Trouble() const
{
    if (impl_->serverGone.load(std::memory_order_acquire))
        return "the sound server has gone";
    std::lock_guard lock(impl_->mutex);
    return impl_->trouble;
}

FluidSynthOutput::Stage FluidSynthOutput::CurrentStage() const
{
    return impl_->stage.load(std::memory_order_acquire);
}

bool FluidSynthOutput::WaitUntilSettled()
{
    const std::uint64_t target = impl_->sent.load(std::memory_order_relaxed);
    std::unique_lock lock(impl_->mutex);
    impl_->settled.wait(lock, [&] { return impl_->Settled(target); });
    return impl_->stage.load() == Stage::Ready;
}

int FluidSynthOutput::ProgramOf(int channel) const
{
    return impl_->programs.at(channel).load(std::memory_order_relaxed);
}

void FluidSynthOutput::Render(float* left, float* right, int frames)
{
    if (impl_->options.withAudio)
        return;
    // The same path as the audio driver's periods, resting included.
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    float* out[2] = {left, right};
    Impl::RenderPeriod(impl_.get(), frames, 0, nullptr, 2, out);
}

bool FluidSynthOutput::Asleep() const
{
    return impl_->gate.Resting();
}

int FluidSynthOutput::SampleRate() const
{
    return static_cast<int>(SampleRateHz);
}

}  // namespace klavion::outputs
