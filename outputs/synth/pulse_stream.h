#pragma once
// The built-in synthesizer's sound on the desktop's sound server (PulseAudio,
// or PipeWire through its PulseAudio protocol), through the server's
// asynchronous API. While the synthesizer rests, the stream is corked
// (paused): neither this program nor the server does any work while nothing
// sounds, and the server may suspend its device. The next message uncorks it,
// dropping what was buffered, so its note starts no later than it would on a
// stream that never stopped.
//
// The server may go away (it restarts, it is killed, the stream or its sink
// is removed): the stream then waits, trying again with a growing pause, and
// plays on once a server takes it again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace klavion::outputs {

class PulseStream {
public:
    // Renders `frames` stereo frames into `left` and `right`, which come
    // zeroed; true when rendering now rests. Called on the stream's thread.
    using Render = std::function<bool(float* left, float* right, int frames)>;
    // The server went away (true) or took the stream again (false). Called
    // on the stream's thread.
    using Connection = std::function<void(bool gone)>;
    struct Format {
        int sampleRate;    // frames per second
        int periodFrames;  // frames rendered at a time
        int periods;       // periods buffered: the stream's latency
    };

    // Null with `error` set when no server answers or it refuses the stream.
    static std::unique_ptr<PulseStream> Open(const Format& format, Render render, Connection connection,
                                             std::string* error);
    ~PulseStream();

    // Uncorks a resting stream: its next request renders. Any thread but the
    // stream's own; waits at most for a request being served. Does nothing
    // while the server is away.
    void Wake();
    bool Resting() const;
    // True while the server is away.
    bool Gone() const;
    // Requests for sound the server has made so far.
    std::uint64_t Requests() const;

private:
    struct Impl;
    explicit PulseStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace klavion::outputs
