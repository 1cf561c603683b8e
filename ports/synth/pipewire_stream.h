#pragma once
// The built-in synthesizer's sound as a playback stream of its own in
// PipeWire's graph. The graph asks for every cycle's frames on its
// real-time thread, and the stream renders exactly those, with the time the
// cycle started. It asks the graph for a quantum of one period, so that a
// note is no later than a period behind its key.
//
// While the synthesizer rests, the stream is made inactive: the graph no
// longer schedules it, and the server may suspend its device. The next
// message makes it active again, dropping what was buffered.
//
// The server may go away (it restarts, it is killed): the stream then waits,
// trying again with a growing pause, and plays on once a server takes it
// again.
#include <memory>
#include <string>

#include "ports/synth/audio_sink.h"

namespace klavion::ports {

class PipeWireStream : public AudioSink {
public:
    // Null with `error` set when the library is missing, no server answers,
    // or the server does not take the stream. Finds out at once when no
    // server is there; waits a few seconds at most for one that does not
    // answer. `format.periods` is the graph's to choose, so it is not used.
    static std::unique_ptr<PipeWireStream> Open(const AudioFormat& format, RenderPeriod render,
                                                ServerConnection connection, std::string* error);
    ~PipeWireStream() override;

    // Makes a resting stream active again. Any thread but the stream's own;
    // waits at most for the cycle being rendered.
    void Wake() override;
    bool Resting() const override;
    bool Gone() const override;

private:
    struct Impl;
    explicit PipeWireStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace klavion::ports
