#pragma once
// Records a sound server's source (a sink's monitor) through libpulse, which
// PulseAudio and PipeWire's pulse server both speak, and dates every frame on
// the steady clock, so that sound can be set against events timed on that
// clock, such as key presses. Each read asks the server for a fresh timing
// report: the stream's time when it answered (the frames it had written,
// plus those still in the source, less those the monitored sink had yet to
// play) is the stream's latency at that moment, and places frame 0. The
// reports are taken as they come: libpulse's interpolation between them
// smooths the rate, and against PipeWire's pulse server it drifted by
// milliseconds a second.
#include <pulse/pulseaudio.h>

#include <cstddef>
#include <string>
#include <vector>

namespace klavion::probe {

struct Recording {
    int rate = 0;
    // Per frame, the loudest channel's magnitude (full scale is 1).
    std::vector<float> level;
    // Where each timing report put frame 0 on the steady clock, and the
    // frames the server had written by then.
    struct Anchor {
        std::size_t frames;
        double zeroSeconds;  // of the steady clock
    };
    std::vector<Anchor> anchors;

    // Seconds on the steady clock of `frame`, from the reports that follow
    // it.
    double SecondsOf(std::size_t frame) const;
};

class PulseRecorder {
public:
    PulseRecorder() = default;
    ~PulseRecorder();
    PulseRecorder(const PulseRecorder&) = delete;
    PulseRecorder& operator=(const PulseRecorder&) = delete;

    // Starts recording `source` at its own rate and channels, asking for
    // reads of `fragmentFrames`. False with `error` set when it cannot.
    bool Start(const std::string& source, int fragmentFrames, std::string* error);
    // Whether the stream's timing is known yet (the first report is in).
    bool Dated();
    // Stops recording and hands over what was heard.
    Recording Stop();

private:
    static void ContextChanged(pa_context* context, void* self);
    static void StreamChanged(pa_stream* stream, void* self);
    static void SourceInfo(pa_context* context, const pa_source_info* info, int eol, void* self);
    static void Readable(pa_stream* stream, std::size_t bytes, void* self);
    static void Reported(pa_stream* stream, int success, void* self);
    void WaitFor(bool (PulseRecorder::*done)());
    bool ContextSettled();
    bool StreamSettled();
    bool SourceKnown();

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_sample_spec spec_{};
    bool sourceDone_ = false;
    bool reportAsked_ = false;
    Recording recording_;
};

}  // namespace klavion::probe
