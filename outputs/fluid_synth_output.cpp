#include "outputs/fluid_synth_output.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "midi/midi_message.h"
#include "outputs/audio_library_quiet.h"

namespace klavion::outputs {

namespace {

constexpr double SampleRateHz = 48000.0;
// Two periods of 256 frames: about 10 ms between a key and its sound.
constexpr int PeriodFrames = 256;
constexpr int Periods = 2;
constexpr double Gain = 0.5;
// How long the synthesizer keeps rendering after its last voice has ended:
// long enough for the reverb to die away.
constexpr int TailFrames = 3 * 48000;
constexpr int LoaderNiceness = 10;

bool PulseServerReachable()
{
    if (std::getenv("PULSE_SERVER") != nullptr)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime != nullptr && std::filesystem::exists(std::string(runtime) + "/pulse/native", ec);
}

// The desktop's sound server first, then a JACK server only if one already
// runs (the client library is told not to start one), then plain ALSA.
std::vector<const char*> AudioDriverCandidates()
{
    std::vector<const char*> drivers;
    if (PulseServerReachable())
        drivers.push_back("pulseaudio");
    drivers.push_back("jack");
    drivers.push_back("alsa");
    return drivers;
}

}  // namespace

struct FluidSynthOutput::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;  // written by the loader thread
    bool withAudio = true;                   // fixed at creation

    // Rendering sleeps while nothing sounds: asleep when sleepToken equals
    // wakeCount. Every message bumps wakeCount, so it wakes the next period.
    std::atomic<std::uint64_t> wakeCount{0};
    std::atomic<std::uint64_t> sleepToken{~std::uint64_t{0}};
    int silentFrames = 0;  // audio thread only

    std::thread loader;
    mutable std::mutex mutex;
    std::condition_variable loadDone;
    bool loadFinished = false;
    bool loaded = false;
    std::string trouble;  // why it cannot sound, once the loader knows

    ~Impl()
    {
        if (loader.joinable())
            loader.join();
        if (driver)
            delete_fluid_audio_driver(driver);
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }

    // Audio thread: renders one period into the driver's zeroed buffers.
    static int RenderPeriod(void* data, int frames, int fxCount, float* fx[], int outCount, float* out[])
    {
        auto* self = static_cast<Impl*>(data);
        const std::uint64_t seen = self->wakeCount.load(std::memory_order_acquire);
        if (self->sleepToken.load(std::memory_order_relaxed) == seen)
            return FLUID_OK;  // silence, and no work for it
        int result;
        if (fxCount == 0) {
            // Mix reverb and chorus into the dry output.
            float* effects[4] = {out[0], out[1], out[0], out[1]};
            result = fluid_synth_process(self->synth, frames, 4, effects, outCount, out);
        } else {
            result = fluid_synth_process(self->synth, frames, fxCount, fx, outCount, out);
        }
        if (fluid_synth_get_active_voice_count(self->synth) > 0) {
            self->silentFrames = 0;
        } else if ((self->silentFrames += frames) >= TailFrames) {
            self->silentFrames = 0;
            // A message sent since `seen` has moved wakeCount on: no sleep then.
            self->sleepToken.store(seen, std::memory_order_relaxed);
        }
        return result;
    }

    // Loader thread: the first audio driver that opens.
    bool OpenAudio()
    {
        for (const char* name : AudioDriverCandidates()) {
            fluid_settings_setstr(settings, "audio.driver", name);
            driver = new_fluid_audio_driver2(settings, RenderPeriod, this);
            if (driver != nullptr)
                return true;
        }
        return false;
    }

    void Load(const std::string& path)
    {
        // reset_presets re-applies every channel's program to the new
        // soundfont, so program changes sent before the load still count.
        const bool ok = fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED;
        if (!ok)
            std::fprintf(stderr, "klavion: cannot load soundfont %s; running without sound\n", path.c_str());
        FinishLoading(ok, ok ? "" : "cannot load soundfont " + path);
    }

    void FinishLoading(bool ok, const std::string& why)
    {
        std::lock_guard lock(mutex);
        loadFinished = true;
        loaded = ok;
        trouble = why;
        loadDone.notify_all();
    }
};

FluidSynthOutput::FluidSynthOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

FluidSynthOutput::~FluidSynthOutput() = default;

std::unique_ptr<FluidSynthOutput> FluidSynthOutput::Create(const Options& options, std::string* error)
{
    QuietAudioLibraries();
    auto impl = std::make_unique<Impl>();
    impl->settings = new_fluid_settings();
    if (impl->settings == nullptr) {
        *error = "cannot set up the synthesizer";
        return nullptr;
    }
    fluid_settings_setnum(impl->settings, "synth.sample-rate", SampleRateHz);
    fluid_settings_setnum(impl->settings, "synth.gain", Gain);
    fluid_settings_setint(impl->settings, "audio.period-size", PeriodFrames);
    fluid_settings_setint(impl->settings, "audio.periods", Periods);
    fluid_settings_setint(impl->settings, "audio.jack.autoconnect", 1);
    fluid_settings_setstr(impl->settings, "audio.jack.id", "klavion");

    impl->withAudio = options.withAudio;
    impl->synth = new_fluid_synth(impl->settings);
    if (impl->synth == nullptr) {
        *error = "cannot set up the synthesizer";
        return nullptr;
    }
    // Opening the sound device and loading the soundfont both take a while;
    // the window does not wait for them. Messages meanwhile reach the synth.
    Impl* raw = impl.get();
    impl->loader = std::thread([raw, options] {
        if (options.withAudio && !raw->OpenAudio()) {
            std::fprintf(stderr, "klavion: no sound device available; running without sound\n");
            raw->FinishLoading(false, "no sound device available");
            return;
        }
        // Loading competes for the processor with the window's first
        // drawing; it yields to it. Threads the audio driver started above
        // keep their own priority.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), LoaderNiceness);
        raw->Load(options.soundFont);
    });
    return std::unique_ptr<FluidSynthOutput>(new FluidSynthOutput(std::move(impl)));
}

void FluidSynthOutput::Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    const int channel = midi::ChannelOf(status);
    fluid_synth_t* synth = impl_->synth;
    switch (midi::KindOf(status)) {
    case midi::NoteOff:
        fluid_synth_noteoff(synth, channel, data1);
        break;
    case midi::NoteOn:
        // Velocity 0 is a release.
        if (data2 == 0)
            fluid_synth_noteoff(synth, channel, data1);
        else
            fluid_synth_noteon(synth, channel, data1, data2);
        break;
    case midi::ControlChange:
        fluid_synth_cc(synth, channel, data1, data2);
        break;
    case midi::ProgramChange:
        fluid_synth_program_change(synth, channel, data1);
        break;
    default:
        break;
    }
    impl_->wakeCount.fetch_add(1, std::memory_order_release);
}

std::string FluidSynthOutput::Trouble() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->trouble;
}

bool FluidSynthOutput::WaitUntilLoaded()
{
    std::unique_lock lock(impl_->mutex);
    impl_->loadDone.wait(lock, [this] { return impl_->loadFinished; });
    return impl_->loaded;
}

int FluidSynthOutput::ProgramOf(int channel) const
{
    int soundFont = 0, bank = 0, preset = 0;
    fluid_synth_get_program(impl_->synth, channel, &soundFont, &bank, &preset);
    return preset;
}

void FluidSynthOutput::Render(float* left, float* right, int frames)
{
    // Decided at creation: the loader thread may still be writing `driver`.
    if (impl_->withAudio)
        return;
    // The same path as the audio driver's periods, sleeping included.
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    float* out[2] = {left, right};
    Impl::RenderPeriod(impl_.get(), frames, 0, nullptr, 2, out);
}

bool FluidSynthOutput::Asleep() const
{
    return impl_->sleepToken.load() == impl_->wakeCount.load();
}

int FluidSynthOutput::SampleRate() const
{
    return static_cast<int>(SampleRateHz);
}

}  // namespace klavion::outputs
