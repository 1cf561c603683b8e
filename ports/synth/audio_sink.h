#pragma once
// Where the built-in synthesizer's sound goes: a stream on the desktop's
// sound server (PipeWire's own, or PulseAudio's), or an audio driver of
// FluidSynth's (JACK, ALSA). A sink calls `render` on its own real-time
// thread for exactly the frames the device asks for; the engine behind it
// places each message at its frame within them.
//
// While the engine rests (it renders only silence), a sink that can pause
// does, so that idle costs nothing; Wake() starts it again for the next
// message, dropping what was buffered, so that note is no later than on a
// stream that never stopped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace klavion::ports {

struct AudioFormat {
    int sampleRate;    // frames per second
    int periodFrames;  // frames rendered at a time, as asked of the device
    int periods;       // periods buffered, where the device lets us choose
};

// Renders `frames` stereo frames into `left` and `right`, which come zeroed.
// `due` is the time (steady clock, nanoseconds since its epoch) at which the
// device started the cycle these frames belong to, as close as the sink can
// tell; the engine plays a message stamped one period before `due` at the
// first frame. True when rendering now rests. Called on the sink's thread.
using RenderPeriod = std::function<bool(float* left, float* right, int frames, std::int64_t due)>;

// The sound server went away (true) or took the stream again (false).
// Called on the sink's thread.
using ServerConnection = std::function<void(bool gone)>;

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // Starts a resting sink again: its next period renders. Any thread but
    // the sink's own. Does nothing while the server is away.
    virtual void Wake() {}
    // True while the sink is paused because rendering rests.
    virtual bool Resting() const { return false; }
    // True while the sound server is away.
    virtual bool Gone() const { return false; }
};

}  // namespace klavion::ports
