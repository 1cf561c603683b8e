#include "ports/synth/synth_engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "core/midi/midi_message.h"
#include "ports/cycle_placement.h"
#include "ports/synth/fluid_library.h"

namespace klavion::ports {

namespace {

constexpr double Gain = 0.5;
// Rendering rests once its output has stayed below this level (-100 dBFS)
// for this long: long enough for a reverb tail to die away unheard.
constexpr float SilenceLevel = 1e-5f;
constexpr double TailSeconds = 3.0;
// How long a program change waits for rendering to play what its channel
// was sent before it: a few periods while a sink plays; with none playing
// (its server away), the change goes ahead.
constexpr auto LongestWaitForRendering = std::chrono::milliseconds(100);
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

float Peak(const float* left, const float* right, int frames)
{
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i)
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    return peak;
}

}  // namespace

SynthEngine::SynthEngine(const FluidLibrary* fluid, int sampleRate)
    : fluid_(fluid), sampleRate_(sampleRate), gate_(static_cast<int>(TailSeconds * sampleRate), SilenceLevel)
{
}

SynthEngine::~SynthEngine()
{
    if (synth_)
        fluid_->delete_fluid_synth(synth_);
    if (settings_)
        fluid_->delete_fluid_settings(settings_);
}

std::unique_ptr<SynthEngine> SynthEngine::Create(int sampleRate, std::string* error)
{
    std::string why;
    const FluidLibrary* fluid = OpenFluidLibrary(&why);
    if (fluid == nullptr) {
        *error = "cannot load the synthesizer: " + why;
        return nullptr;
    }
    std::unique_ptr<SynthEngine> engine(new SynthEngine(fluid, sampleRate));
    if (!engine->SetUp()) {
        *error = "cannot set up the synthesizer";
        return nullptr;
    }
    return engine;
}

bool SynthEngine::SetUp()
{
    settings_ = fluid_->new_fluid_settings();
    if (settings_ == nullptr)
        return false;
    fluid_->fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate_);
    fluid_->fluid_settings_setnum(settings_, "synth.gain", Gain);
    // Only the presets that channels play hold their samples in memory.
    fluid_->fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    synth_ = fluid_->new_fluid_synth(settings_);
    return synth_ != nullptr;
}

bool SynthEngine::LoadSoundFont(const std::string& path)
{
    const std::lock_guard turn(apiTurn_);
    return fluid_->fluid_synth_sfload(synth_, path.c_str(), 0) != FLUID_FAILED;
}

bool SynthEngine::Take(const ShortMessage& message)
{
    const int channel = midi::ChannelOf(message.status);
    if (!message.IsAllNotesOff()) {
        const std::uint8_t kind = midi::KindOf(message.status);
        if (kind == midi::ProgramChange) {
            ChangeProgram(channel, message.data1);
            return true;
        }
        if ((kind == midi::NoteOn && message.data2 > 0) || kind == midi::ControlChange)
            ChoosePreset(channel);
    }
    if (!toRender_.TryPush(message))
        return false;
    if (!message.IsAllNotesOff())
        ++forwarded_[channel];
    gate_.Wake();
    if (wakeSink_)
        wakeSink_();
    return true;
}

int SynthEngine::ProgramOf(int channel) const
{
    return programs_.at(channel).load(std::memory_order_relaxed);
}

void SynthEngine::ChoosePreset(int channel)
{
    if (presetChosen_[channel])
        return;
    presetChosen_[channel] = true;
    const std::lock_guard turn(apiTurn_);
    fluid_->fluid_synth_program_change(synth_, channel, wantedProgram_[channel]);
}

void SynthEngine::ChangeProgram(int channel, int program)
{
    // A note sent before the change sounds with the instrument it was sent
    // for, even when rendering has not reached its frame yet.
    WaitForRendering(channel);
    wantedProgram_[channel] = program;
    presetChosen_[channel] = true;
    int soundFont = 0, bank = 0, preset = 0;
    {
        const std::lock_guard turn(apiTurn_);
        fluid_->fluid_synth_program_change(synth_, channel, program);
        fluid_->fluid_synth_get_program(synth_, channel, &soundFont, &bank, &preset);
    }
    programs_[channel].store(preset, std::memory_order_relaxed);
}

void SynthEngine::WaitForRendering(int channel)
{
    const auto deadline = std::chrono::steady_clock::now() + LongestWaitForRendering;
    while (rendered_[channel].load(std::memory_order_acquire) < forwarded_[channel] &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

std::int64_t SynthEngine::FrameOf(midi::Stamp stamp, midi::Stamp due, int frames) const
{
    // Anything a minute off is simply early or late (and the product below
    // stays far inside its range).
    const std::int64_t since =
        std::clamp<std::int64_t>(stamp - due, -60 * NanosecondsPerSecond, 60 * NanosecondsPerSecond);
    // Rounded down: a stamp within a frame belongs to that frame.
    const std::int64_t scaled = since * sampleRate_;
    const std::int64_t frame = scaled / NanosecondsPerSecond - (scaled % NanosecondsPerSecond < 0 ? 1 : 0);
    return frame + frames;
}

bool SynthEngine::Render(float* left, float* right, int frames, midi::Stamp due)
{
    const std::optional<std::uint64_t> seen = gate_.Enter();
    if (!seen)
        return true;  // silence, and no work for it
    int done = 0, floor = 0;
    for (;;) {
        if (!pending_)
            pending_ = toRender_.TryPop();
        if (!pending_)
            break;
        const std::optional<int> at = PlaceInCycle(FrameOf(pending_->when, due, frames), frames, floor);
        if (!at)
            break;  // due in a later period
        Process(left, right, done, *at - done);
        done = std::max(done, *at);
        // The synthesizer's thread is reading samples under FluidSynth's
        // lock: rendering goes on, and the message waits for the next period.
        const std::unique_lock turn(apiTurn_, std::try_to_lock);
        if (!turn.owns_lock())
            break;
        Apply(*pending_);
        pending_.reset();
        floor = *at;
    }
    Process(left, right, done, frames - done);
    // A message still waiting keeps rendering awake.
    gate_.Rendered(*seen, pending_ ? 1.0f : Peak(left, right, frames), frames);
    return gate_.Resting();
}

void SynthEngine::Process(float* left, float* right, int offset, int frames)
{
    if (frames <= 0)
        return;
    // Reverb and chorus mixed into the dry output. FluidSynth renders from
    // its own lock-free event queue: no lock here.
    float* dry[2] = {left + offset, right + offset};
    float* effects[4] = {dry[0], dry[1], dry[0], dry[1]};
    fluid_->fluid_synth_process(synth_, frames, 4, effects, 2, dry);
}

// The audio thread, with `apiTurn_` held.
void SynthEngine::Apply(const ShortMessage& message)
{
    if (message.IsAllNotesOff()) {
        // Some release may have been lost with the messages that did not
        // fit, or the sound server went away while notes were held: no note
        // may hang.
        fluid_->fluid_synth_all_notes_off(synth_, -1);
        return;
    }
    const int channel = midi::ChannelOf(message.status);
    switch (midi::KindOf(message.status)) {
    case midi::NoteOff:
        fluid_->fluid_synth_noteoff(synth_, channel, message.data1);
        break;
    case midi::NoteOn:
        // Velocity 0 is a release.
        if (message.data2 == 0)
            fluid_->fluid_synth_noteoff(synth_, channel, message.data1);
        else
            fluid_->fluid_synth_noteon(synth_, channel, message.data1, message.data2);
        break;
    case midi::ControlChange:
        fluid_->fluid_synth_cc(synth_, channel, message.data1, message.data2);
        break;
    case midi::ChannelPressure:
        fluid_->fluid_synth_channel_pressure(synth_, channel, message.data1);
        break;
    case midi::KeyPressure:
        fluid_->fluid_synth_key_pressure(synth_, channel, message.data1, message.data2);
        break;
    case midi::PitchBend:
        fluid_->fluid_synth_pitch_bend(synth_, channel, message.data1 | (message.data2 << 7));
        break;
    default:
        break;
    }
    rendered_[channel].fetch_add(1, std::memory_order_release);
}

}  // namespace klavion::ports
