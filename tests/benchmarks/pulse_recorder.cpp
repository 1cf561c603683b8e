#include "pulse_recorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace klavion::probe {

namespace {

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

double Recording::SecondsOf(std::size_t frame) const
{
    // Every report made once `frame` was written puts frame 0 no earlier
    // than it lies: a report that waited on the server's other work only
    // comes out later. The earliest of the next 100 ms is the closest; any
    // older report could miss frames that the server dropped since.
    const std::size_t window = static_cast<std::size_t>(rate / 10);
    double zero = 0;
    bool found = false;
    for (const Anchor& anchor : anchors) {
        if (anchor.frames >= frame && anchor.frames <= frame + window && (!found || anchor.zeroSeconds < zero)) {
            zero = anchor.zeroSeconds;
            found = true;
        }
    }
    if (!found) {
        const auto after = std::find_if(anchors.begin(), anchors.end(),
                                        [frame](const Anchor& anchor) { return anchor.frames >= frame; });
        zero = after != anchors.end() ? after->zeroSeconds : anchors.back().zeroSeconds;
    }
    return zero + static_cast<double>(frame) / rate;
}

PulseRecorder::~PulseRecorder()
{
    Stop();
}

void PulseRecorder::ContextChanged(pa_context*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseRecorder*>(self)->loop_, 0);
}

void PulseRecorder::StreamChanged(pa_stream*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseRecorder*>(self)->loop_, 0);
}

void PulseRecorder::SourceInfo(pa_context*, const pa_source_info* info, int eol, void* data)
{
    auto* self = static_cast<PulseRecorder*>(data);
    if (info != nullptr) {
        self->spec_.rate = info->sample_spec.rate;
        self->spec_.channels = info->sample_spec.channels;
    }
    if (eol != 0) {
        self->sourceDone_ = true;
        pa_threaded_mainloop_signal(self->loop_, 0);
    }
}

// The loop's thread: takes all there is, and asks for a timing report on
// what the server has written by now.
void PulseRecorder::Readable(pa_stream* stream, std::size_t, void* data)
{
    auto* self = static_cast<PulseRecorder*>(data);
    Recording& recording = self->recording_;
    const std::size_t frameBytes = pa_frame_size(&self->spec_);
    const int channels = self->spec_.channels;
    while (pa_stream_readable_size(stream) > 0) {
        const void* bytes = nullptr;
        std::size_t length = 0;
        if (pa_stream_peek(stream, &bytes, &length) < 0 || length == 0)
            break;
        const std::size_t frames = length / frameBytes;
        if (bytes == nullptr) {
            // A hole (data the server lost) keeps its place as silence, so
            // the frames after it keep theirs.
            recording.level.insert(recording.level.end(), frames, 0.0f);
        } else {
            const auto* samples = static_cast<const float*>(bytes);
            for (std::size_t f = 0; f < frames; ++f) {
                float loudest = 0;
                for (int c = 0; c < channels; ++c)
                    loudest = std::max(loudest, std::fabs(samples[f * channels + c]));
                recording.level.push_back(loudest);
            }
        }
        pa_stream_drop(stream);
    }
    if (!self->reportAsked_) {
        self->reportAsked_ = true;
        if (pa_operation* operation = pa_stream_update_timing_info(stream, Reported, self))
            pa_operation_unref(operation);
    }
}

// The loop's thread. A report gives the stream's time when the server
// answered: the frames it had written by then, plus those still in the
// source, less those the monitored sink has not played yet. That moment,
// less the stream's time, is where frame 0 lies.
void PulseRecorder::Reported(pa_stream* stream, int success, void* data)
{
    auto* self = static_cast<PulseRecorder*>(data);
    self->reportAsked_ = false;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream);
    if (success == 0 || timing == nullptr || timing->write_index_corrupt || timing->write_index < 0)
        return;
    Recording& recording = self->recording_;
    const double written = static_cast<double>(timing->write_index) / pa_frame_size(&self->spec_);
    const double streamSeconds = written / recording.rate + static_cast<double>(timing->source_usec) / 1e6 -
                                 static_cast<double>(timing->sink_usec) / 1e6;
    // The report's moment is on the wall clock.
    const double wallToSteady = SteadySeconds() - WallSeconds();
    const double at = static_cast<double>(timing->timestamp.tv_sec) + timing->timestamp.tv_usec / 1e6 + wallToSteady;
    recording.anchors.push_back({static_cast<std::size_t>(written), at - streamSeconds});
}

bool PulseRecorder::ContextSettled()
{
    const pa_context_state_t state = pa_context_get_state(context_);
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
}

bool PulseRecorder::StreamSettled()
{
    const pa_stream_state_t state = pa_stream_get_state(stream_);
    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
}

bool PulseRecorder::SourceKnown()
{
    return sourceDone_;
}

// With the loop's lock held; every callback above signals.
void PulseRecorder::WaitFor(bool (PulseRecorder::*done)())
{
    while (!(this->*done)())
        pa_threaded_mainloop_wait(loop_);
}

bool PulseRecorder::Start(const std::string& source, int fragmentFrames, std::string* error)
{
    loop_ = pa_threaded_mainloop_new();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "key_to_sound");
    pa_context_set_state_callback(context_, ContextChanged, this);
    pa_threaded_mainloop_lock(loop_);
    pa_threaded_mainloop_start(loop_);
    const auto fail = [&](const std::string& what) {
        *error = what + ": " + pa_strerror(pa_context_errno(context_));
        pa_threaded_mainloop_unlock(loop_);
        return false;
    };
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return fail("no sound server");
    WaitFor(&PulseRecorder::ContextSettled);
    if (pa_context_get_state(context_) != PA_CONTEXT_READY)
        return fail("no sound server");

    // The source's own rate and channels: converting them would add the
    // resampler's delay to every note.
    pa_operation_unref(pa_context_get_source_info_by_name(context_, source.c_str(), SourceInfo, this));
    WaitFor(&PulseRecorder::SourceKnown);
    if (spec_.rate == 0)
        return fail("no source " + source);
    spec_.format = PA_SAMPLE_FLOAT32NE;
    recording_.rate = static_cast<int>(spec_.rate);

    stream_ = pa_stream_new(context_, "key_to_sound", &spec_, nullptr);
    pa_stream_set_state_callback(stream_, StreamChanged, this);
    pa_stream_set_read_callback(stream_, Readable, this);
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.fragsize = static_cast<std::uint32_t>(fragmentFrames * pa_frame_size(&spec_));
    // The fragment is the latency asked of the source, not only how much a
    // read brings.
    if (pa_stream_connect_record(stream_, source.c_str(), &attributes, PA_STREAM_ADJUST_LATENCY) < 0)
        return fail("cannot record " + source);
    WaitFor(&PulseRecorder::StreamSettled);
    if (pa_stream_get_state(stream_) != PA_STREAM_READY)
        return fail("cannot record " + source);
    pa_threaded_mainloop_unlock(loop_);
    return true;
}

bool PulseRecorder::Dated()
{
    pa_threaded_mainloop_lock(loop_);
    const bool dated = !recording_.anchors.empty();
    pa_threaded_mainloop_unlock(loop_);
    return dated;
}

Recording PulseRecorder::Stop()
{
    if (loop_ == nullptr)
        return std::move(recording_);
    pa_threaded_mainloop_lock(loop_);
    if (stream_ != nullptr) {
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    return std::move(recording_);
}

}  // namespace klavion::probe
