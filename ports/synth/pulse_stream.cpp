#include "ports/synth/pulse_stream.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include <sys/time.h>

#include "core/midi/message_time.h"
#include "ports/synth/pulse_library.h"
#include "ports/synth/server_absence.h"

namespace klavion::ports {

namespace {

constexpr std::size_t FrameBytes = 2 * sizeof(float);
constexpr midi::Stamp NanosecondsPerSecond = 1'000'000'000;

}  // namespace

// Everything but the atomics is the loop's: touched with its lock held, by
// its own thread's callbacks or by a caller holding the lock.
struct PulseStream::Impl {
    const PulseLibrary* pa = nullptr;
    AudioFormat format{};
    RenderPeriod render;
    ServerAbsence absence;  // reports, tells and paces a lost server
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_time_event* retry = nullptr;
    bool established = false;  // the first stream played: from then on a loss is retried
    bool closing = false;
    bool playing = false;      // the stream is ready
    bool corked = false;
    int corksUnanswered = 0;  // corks the server has not yet confirmed
    std::atomic<bool> resting{false};
    std::atomic<std::uint64_t> requests{0};
    std::vector<float> left, right;  // the stream's thread only

    explicit Impl(ServerConnection connection) : absence(std::move(connection)) {}

    ~Impl()
    {
        if (loop == nullptr)
            return;
        pa->pa_threaded_mainloop_lock(loop);
        closing = true;
        if (retry)
            pa->pa_threaded_mainloop_get_api(loop)->time_free(retry);
        DropStream();
        DropContext();
        pa->pa_threaded_mainloop_unlock(loop);
        pa->pa_threaded_mainloop_stop(loop);
        pa->pa_threaded_mainloop_free(loop);
    }

    // An operation we do not follow; null when the call failed (the stream
    // or the context has failed), which its state callback reports.
    void Forget(pa_operation* operation)
    {
        if (operation != nullptr)
            pa->pa_operation_unref(operation);
    }

    void DropStream()
    {
        if (stream == nullptr)
            return;
        pa->pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa->pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa->pa_stream_disconnect(stream);  // an error on a failed stream says nothing new
        pa->pa_stream_unref(stream);
        stream = nullptr;
        playing = false;
    }

    void DropContext()
    {
        if (context == nullptr)
            return;
        pa->pa_context_set_state_callback(context, nullptr, nullptr);
        pa->pa_context_disconnect(context);
        pa->pa_context_unref(context);
        context = nullptr;
    }

    static void ContextChanged(pa_context* c, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        if (self->established && !self->closing && c == self->context) {
            const pa_context_state_t state = self->pa->pa_context_get_state(c);
            if (state == PA_CONTEXT_READY && self->stream == nullptr && !self->OpenStream())
                self->Lost();
            else if (!PA_CONTEXT_IS_GOOD(state))
                self->Lost();
        }
        self->pa->pa_threaded_mainloop_signal(self->loop, 0);
    }

    static void StreamChanged(pa_stream* s, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        if (self->established && !self->closing && s == self->stream) {
            const pa_stream_state_t state = self->pa->pa_stream_get_state(s);
            if (state == PA_STREAM_READY)
                self->Back();
            else if (!PA_STREAM_IS_GOOD(state))
                self->Lost();
        }
        self->pa->pa_threaded_mainloop_signal(self->loop, 0);
    }

    // The server, the stream or its sink went away: try again after a pause.
    // The old objects go in the retry, outside their own callbacks.
    void Lost()
    {
        playing = false;
        absence.Lost();
        if (retry != nullptr)
            return;
        timeval when{};
        gettimeofday(&when, nullptr);
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(absence.NextPause()).count();
        when.tv_sec += static_cast<time_t>((when.tv_usec + micros) / 1000000);
        when.tv_usec = static_cast<suseconds_t>((when.tv_usec + micros) % 1000000);
        retry = pa->pa_threaded_mainloop_get_api(loop)->time_new(pa->pa_threaded_mainloop_get_api(loop), &when,
                                                                  Retry, this);
    }

    static void Retry(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        api->time_free(event);
        self->retry = nullptr;
        self->DropStream();
        if (self->context != nullptr && self->pa->pa_context_get_state(self->context) != PA_CONTEXT_READY)
            self->DropContext();
        if (self->context != nullptr) {
            if (!self->OpenStream())
                self->Lost();
            return;
        }
        // The stream opens once the new context is ready (ContextChanged).
        if (!self->NewContext())
            self->Lost();
    }

    // A stream plays again after a loss.
    void Back()
    {
        playing = true;
        corked = false;
        corksUnanswered = 0;
        resting.store(false, std::memory_order_relaxed);
        absence.Back();
    }

    // The stream's thread, with the loop's lock held: fills what the server
    // asks for, a period at a time, and corks once rendering rests.
    static void Write(pa_stream* s, std::size_t bytes, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        if (s != self->stream)
            return;
        self->requests.fetch_add(1, std::memory_order_relaxed);
        bool rests = false;
        // The server tells no cycle's time: the first period starts now,
        // each further one a period later.
        midi::Stamp due = midi::Now();
        while (bytes >= FrameBytes) {
            void* buffer = nullptr;
            std::size_t size = bytes;
            if (self->pa->pa_stream_begin_write(s, &buffer, &size) < 0 || buffer == nullptr)
                break;
            const int frames = static_cast<int>(std::min<std::size_t>(size / FrameBytes, self->format.periodFrames));
            if (frames == 0)
                break;
            std::fill_n(self->left.begin(), frames, 0.0f);
            std::fill_n(self->right.begin(), frames, 0.0f);
            rests = self->render(self->left.data(), self->right.data(), frames, due);
            due += static_cast<midi::Stamp>(frames) * NanosecondsPerSecond / self->format.sampleRate;
            auto* out = static_cast<float*>(buffer);
            for (int i = 0; i < frames; ++i) {
                out[2 * i] = self->left[i];
                out[2 * i + 1] = self->right[i];
            }
            if (self->pa->pa_stream_write(s, buffer, frames * FrameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return;  // the stream has failed: its state callback says so
            bytes -= std::min(bytes, frames * FrameBytes);
        }
        // Wake() takes the same lock: a message that came after the render
        // saw rest has either made it not rest, or finds the stream corked.
        if (rests && !self->corked) {
            self->corked = true;
            if (pa_operation* cork = self->pa->pa_stream_cork(s, 1, Corked, self)) {
                ++self->corksUnanswered;
                self->Forget(cork);
            }
        }
    }

    // The stream's thread: the server has taken a cork. A request it sent
    // before came in before this; from now on it asks for nothing until the
    // stream is uncorked, and only then does the stream count as resting.
    static void Corked(pa_stream* s, int, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        if (s != self->stream || self->corksUnanswered == 0)
            return;
        if (--self->corksUnanswered == 0 && self->corked)
            self->resting.store(true, std::memory_order_relaxed);
    }

    // With the loop's lock held: waits until `state()` is ready or failed.
    template <typename State, typename Ready, typename Good>
    bool WaitFor(State state, Ready ready, Good good)
    {
        for (;;) {
            const auto now = state();
            if (now == ready)
                return true;
            if (!good(now))
                return false;
            pa->pa_threaded_mainloop_wait(loop);
        }
    }

    // With the loop's lock held: a context that starts connecting.
    bool NewContext()
    {
        context = pa->pa_context_new(pa->pa_threaded_mainloop_get_api(loop), "Klavion");
        if (context == nullptr)
            return false;
        pa->pa_context_set_state_callback(context, ContextChanged, this);
        return pa->pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    }

    // The first connection, from the caller's thread: waits until it plays
    // or fails.
    bool Connect(std::string* error)
    {
        loop = pa->pa_threaded_mainloop_new();
        if (loop == nullptr || pa->pa_threaded_mainloop_start(loop) < 0) {
            *error = "cannot start the sound server's client";
            return false;
        }
        pa->pa_threaded_mainloop_lock(loop);
        bool ok = NewContext() &&
                  WaitFor([&] { return pa->pa_context_get_state(context); }, PA_CONTEXT_READY,
                          [](pa_context_state_t s) { return PA_CONTEXT_IS_GOOD(s); }) &&
                  OpenStream() &&
                  WaitFor([&] { return pa->pa_stream_get_state(stream); }, PA_STREAM_READY,
                          [](pa_stream_state_t s) { return PA_STREAM_IS_GOOD(s); });
        if (ok) {
            established = true;
            playing = true;
        } else {
            *error = context != nullptr ? pa->pa_strerror(pa->pa_context_errno(context))
                                        : "cannot start the sound server's client";
        }
        pa->pa_threaded_mainloop_unlock(loop);
        return ok;
    }

    // With the loop's lock held: a stream that starts connecting.
    bool OpenStream()
    {
        const pa_sample_spec samples{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(format.sampleRate), 2};
        stream = pa->pa_stream_new(context, "Built-in synthesizer", &samples, nullptr);
        if (stream == nullptr)
            return false;
        corked = false;
        corksUnanswered = 0;
        pa->pa_stream_set_state_callback(stream, StreamChanged, this);
        pa->pa_stream_set_write_callback(stream, Write, this);
        const auto period = static_cast<std::uint32_t>(format.periodFrames * FrameBytes);
        pa_buffer_attr buffer{};
        buffer.maxlength = static_cast<std::uint32_t>(-1);
        buffer.tlength = period * static_cast<std::uint32_t>(format.periods);
        buffer.prebuf = static_cast<std::uint32_t>(-1);
        buffer.minreq = period;
        buffer.fragsize = static_cast<std::uint32_t>(-1);
        return pa->pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) >=
               0;
    }
};

PulseStream::PulseStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PulseStream::~PulseStream() = default;

std::unique_ptr<PulseStream> PulseStream::Open(const AudioFormat& format, RenderPeriod render,
                                               ServerConnection connection, std::string* error)
{
    auto impl = std::make_unique<Impl>(std::move(connection));
    impl->pa = OpenPulseLibrary(error);
    if (impl->pa == nullptr)
        return nullptr;
    impl->format = format;
    impl->render = std::move(render);
    impl->left.resize(format.periodFrames);
    impl->right.resize(format.periodFrames);
    if (!impl->Connect(error))
        return nullptr;
    return std::unique_ptr<PulseStream>(new PulseStream(std::move(impl)));
}

void PulseStream::Wake()
{
    Impl& impl = *impl_;
    impl.pa->pa_threaded_mainloop_lock(impl.loop);
    if (impl.playing && impl.corked) {
        // What was buffered is the silence before the rest: dropped, the
        // note comes out first.
        impl.Forget(impl.pa->pa_stream_flush(impl.stream, nullptr, nullptr));
        impl.Forget(impl.pa->pa_stream_cork(impl.stream, 0, nullptr, nullptr));
        impl.corked = false;
        impl.resting.store(false, std::memory_order_relaxed);
    }
    impl.pa->pa_threaded_mainloop_unlock(impl.loop);
}

bool PulseStream::Resting() const
{
    return impl_->resting.load(std::memory_order_relaxed);
}

bool PulseStream::Gone() const
{
    return impl_->absence.Gone();
}

std::uint64_t PulseStream::Requests() const
{
    return impl_->requests.load(std::memory_order_relaxed);
}

}  // namespace klavion::ports
