#pragma once
// The built-in synthesizer's own thread, and what the window's thread asks
// of it. Four threads share the synthesizer, and none ever waits for
// another:
// - the window's thread, the sender: it only puts messages in a queue
//   (message_queue.h), and asks why nothing sounds;
// - the synthesizer's thread: it waits out the start hold (start_hold.h),
//   sets the engine up, opens a sink, loads the soundfont, then hands the
//   queued messages to the engine in order (synth_engine.h), so a program
//   change sent before the load still counts;
// - a start-up helper of lowered priority, which the synthesizer's thread
//   waits for: it opens the library, sets FluidSynth up and loads the
//   soundfont, yielding to the window's first frame;
// - the sink's audio thread (audio_sinks.h): it renders, placing each
//   message at its frame, and hears the sound server go and come back.
// Stopping never waits for the start-up: a thread still starting is left to
// finish its stage and end by itself, and takes the synthesizer with it.
// A missing sound device or a broken soundfont is reported in one line on
// stderr, and the synthesizer stays silent.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ports/message_queue.h"
#include "ports/synth/audio_sink.h"

namespace klavion::ports {

class SynthEngine;

class SynthThread {
public:
    enum class Stage { Starting, Loading, Ready, Silent };
    using SinkOpener = std::function<std::unique_ptr<AudioSink>(
        int sampleRate, const RenderPeriod& render, const ServerConnection& connection, std::string* error)>;
    struct Options {
        std::string soundFont;  // path of an .sf2 or .sf3 file
        SinkOpener openSink;    // null: the first of the audio sinks that opens
    };

    // Null when the thread cannot be started; `error` then says why.
    static std::shared_ptr<SynthThread> Start(Options options, std::string* error);
    ~SynthThread();

    // The window's thread, once: the thread ends; one still starting up is
    // not waited for.
    void Stop();

    // The window's thread. Never blocks: the message is queued.
    void Send(const ShortMessage& message);
    // The MIDI input's thread, likewise, into a queue of its own.
    void PassOn(const ShortMessage& message);
    // Why it cannot sound, in a few words; empty while it can.
    std::string Trouble() const;

    Stage CurrentStage() const;
    // Blocks until the soundfont has loaded or failed, and every message
    // sent before the call has been taken by the engine; true when it sounds.
    bool WaitUntilSettled();
    // Program (preset number, 0-127) that `channel` (0-15) plays, as last
    // applied.
    int ProgramOf(int channel) const;
    // True while rendering rests because only silence came out of it.
    bool Resting() const;

    // Synthesizers stopped during their start-up whose thread is still
    // finishing its stage. The program does not wait for them at its end.
    static int AbandonedStartUps();

private:
    SynthThread() = default;
    void Run();
    bool Stopping() const { return stopping_.load(std::memory_order_acquire); }
    void Signal();
    void Fail(const std::string& why);
    void Serve();
    bool Settled(std::uint64_t target) const;

    Options options_;

    // The synthesizer's thread only, until it has ended; the sink goes
    // before the engine it renders.
    std::unique_ptr<SynthEngine> engine_;
    std::unique_ptr<AudioSink> sink_;
    std::optional<ShortMessage> held_;        // taken from the queue, not yet by the engine
    std::optional<ShortMessage> heldPassed_;  // likewise from the input's

    // Sender to the synthesizer's thread. `signal_` moves on after every
    // message and at the end, and the thread sleeps on it when idle.
    using Lane = MidiMessageQueue<4096>;
    Lane queue_;
    // The MIDI input's thread to the synthesizer's, beside the window's.
    Lane passed_;
    std::atomic<std::uint32_t> signal_{0};
    std::atomic<bool> stopping_{false};
    // Who is left holding the thread: it and Stop() settle this once,
    // whichever comes second cleaning up.
    enum Fate { Running, Finished, Abandoned };
    std::atomic<int> fate_{Running};
    std::atomic<std::uint64_t> sent_{0};     // written by the sender only
    std::atomic<std::uint64_t> applied_{0};  // written by the synthesizer's thread only
    std::atomic<Stage> stage_{Stage::Starting};
    std::atomic<SynthEngine*> engineView_{nullptr};  // `engine_` once set up, for other threads

    // The sound server: gone while it is away (the sink's thread sets it);
    // `serverBack_` asks the synthesizer's thread to end every note.
    std::atomic<bool> serverGone_{false};
    std::atomic<bool> serverBack_{false};

    mutable std::mutex mutex_;
    std::condition_variable settled_;
    std::string trouble_;  // why it cannot sound, once known

    std::thread thread_;
};

}  // namespace klavion::ports
