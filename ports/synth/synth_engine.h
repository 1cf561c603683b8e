#pragma once
// The built-in synthesizer's engine: FluidSynth with one soundfont. Two
// threads share it, and rendering never waits for the other:
// - the synthesizer's thread takes the window's messages in order
//   (Take()): a program change, and a channel's first preset, read their
//   instrument's samples here, under FluidSynth's lock; every other message
//   goes on to rendering through a queue of its own;
// - a sink's audio thread renders (Render()), placing each message at the
//   frame of its stamp one period later: it renders in slices up to each
//   message, so every note keeps the same delay after its key. It takes
//   FluidSynth's lock only when no samples are being read (it tries, and
//   else leaves the message for the next period), and rests while all it
//   renders is silence (rest_gate.h).
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/midi/message_time.h"
#include "ports/message_queue.h"
#include "ports/synth/rest_gate.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace klavion::ports {

struct FluidLibrary;

class SynthEngine {
public:
    static constexpr int Channels = 16;

    // Opens FluidSynth and sets up a synthesizer at `sampleRate`; null with
    // `error` set when the library is missing or refuses. The synthesizer's
    // thread.
    static std::unique_ptr<SynthEngine> Create(int sampleRate, std::string* error);
    ~SynthEngine();
    SynthEngine(const SynthEngine&) = delete;
    SynthEngine& operator=(const SynthEngine&) = delete;

    // The synthesizer's thread. Reads the soundfont's presets, no samples
    // yet: each channel takes its preset, and reads its samples, the first
    // time a message reaches it, so only the instruments in use take memory.
    bool LoadSoundFont(const std::string& path);

    // The synthesizer's thread, one message after another in the order
    // sent. False when rendering's queue is full: take it again later.
    bool Take(const ShortMessage& message);
    // The synthesizer's thread, before the first Take(): what starts a
    // resting sink again, called once a message is on its way to rendering
    // (a program change may then wait for rendering to play it).
    void OnWay(std::function<void()> wakeSink) { wakeSink_ = std::move(wakeSink); }

    // Program (preset number, 0-127) that `channel` (0-15) plays, as last
    // applied. Any thread.
    int ProgramOf(int channel) const;

    // The audio thread: renders `frames` stereo frames into `left` and
    // `right` (zeroed), for the cycle that started at `due`. True when
    // rendering now rests.
    bool Render(float* left, float* right, int frames, midi::Stamp due);
    bool Resting() const { return gate_.Resting(); }
    int SampleRate() const { return sampleRate_; }

private:
    SynthEngine(const FluidLibrary* fluid, int sampleRate);
    bool SetUp();
    void ChoosePreset(int channel);
    void ChangeProgram(int channel, int program);
    void WaitForRendering(int channel);
    void Apply(const ShortMessage& message);
    void Process(float* left, float* right, int offset, int frames);
    std::int64_t FrameOf(midi::Stamp stamp, midi::Stamp due, int frames) const;

    const FluidLibrary* fluid_;
    const int sampleRate_;
    struct _fluid_hashtable_t* settings_ = nullptr;
    struct _fluid_synth_t* synth_ = nullptr;

    // Taken by whoever calls FluidSynth's locking API: the synthesizer's
    // thread waits for it, the audio thread only tries.
    std::mutex apiTurn_;

    // The synthesizer's thread.
    std::function<void()> wakeSink_;
    std::array<int, Channels> wantedProgram_{};
    std::array<bool, Channels> presetChosen_{};
    std::array<std::uint64_t, Channels> forwarded_{};  // messages sent on to rendering, per channel

    // From the synthesizer's thread to the audio thread.
    MessageQueue<ShortMessage, 4096> toRender_;
    std::array<std::atomic<std::uint64_t>, Channels> rendered_{};  // of forwarded_, applied by rendering
    std::array<std::atomic<int>, Channels> programs_{};
    RestGate gate_;

    std::optional<ShortMessage> pending_;  // the audio thread's: due in a later period, or not yet applied
};

}  // namespace klavion::ports
