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
#include <memory>
#include <string>

#include "ports/synth/audio_sink.h"

namespace klavion::ports {

class PulseStream final : public AudioSink {
public:
    // Null with `error` set when no server answers or it refuses the stream.
    // `format.periods` periods are buffered: the stream's latency.
    static std::unique_ptr<PulseStream> Open(const AudioFormat& format, RenderPeriod render,
                                             ServerConnection connection, std::string* error);
    ~PulseStream() override;

    // Waits at most for a request being served.
    void Wake() override;
    bool Resting() const override;
    bool Gone() const override;
    // Requests for sound the server has made so far.
    std::uint64_t Requests() const;

private:
    struct Impl;
    explicit PulseStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace klavion::ports
