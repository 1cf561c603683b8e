/*
 * Plays float stereo through a PulseAudio stream that runs on the library's own threaded mainloop.
 * Open() fills an Impl, connects the context and then the stream, and sleeps on the loop until a
 * state callback signals a change. After that the loop's thread calls Write, which renders and
 * interleaves until the renderer reports rest, then corks the stream; Wake() flushes and uncorks
 * it from another thread. Both change `corked` under the loop's lock, while two atomics let
 * Resting() and Requests() answer without taking it.
 */
#include "outputs/pulse_stream.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "outputs/pulse_library.h"

namespace klavion::outputs {

namespace {

constexpr std::size_t FrameBytes = 2 * sizeof(float);

}  // namespace

struct PulseStream::Impl {
    const PulseLibrary* pa = nullptr;
    Format format{};
    Render render;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    bool corked = false;  // under the loop's lock
    std::atomic<bool> resting{false};
    std::atomic<std::uint64_t> requests{0};
    // Sized to periodFrames in Open(), before the loop's thread exists; Write renders at most that
    // many frames at once, so they never need to grow.
    std::vector<float> left, right;  // the stream's thread only

    // Also runs after a Connect() that failed part way, hence the null checks.
    ~Impl()
    {
        if (loop == nullptr)
            return;
        pa->pa_threaded_mainloop_lock(loop);
        if (stream)
            pa->pa_stream_disconnect(stream);
        if (context)
            pa->pa_context_disconnect(context);
        pa->pa_threaded_mainloop_unlock(loop);
        // Stopping joins the loop's thread, which needs the lock to finish, so the lock is
        // released first. Once the thread has ended no callback can run, and the unrefs below need
        // no lock.
        pa->pa_threaded_mainloop_stop(loop);
        if (stream)
            pa->pa_stream_unref(stream);
        if (context)
            pa->pa_context_unref(context);
        pa->pa_threaded_mainloop_free(loop);
    }

    // The context's or the stream's state changed: whoever waits looks again.
    template <typename Object>
    static void Changed(Object*, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        self->pa->pa_threaded_mainloop_signal(self->loop, 0);
    }

    // The stream's thread, with the loop's lock held: fills what the server
    // asks for, a period at a time, and corks once rendering rests.
    static void Write(pa_stream* s, std::size_t bytes, void* data)
    {
        auto* self = static_cast<Impl*>(data);
        self->requests.fetch_add(1, std::memory_order_relaxed);
        bool rests = false;
        while (bytes >= FrameBytes) {
            void* buffer = nullptr;
            // Passed in as the size wanted, and returned as the size the buffer really has, which
            // may differ.
            std::size_t size = bytes;
            if (self->pa->pa_stream_begin_write(s, &buffer, &size) < 0 || buffer == nullptr)
                break;
            // With periodFrames at 256, a request for 6000 bytes is 750 frames, rendered as 256,
            // 256 and 238 if the buffers are as large as asked.
            const int frames = static_cast<int>(std::min<std::size_t>(size / FrameBytes, self->format.periodFrames));
            if (frames == 0)
                break;
            std::fill_n(self->left.begin(), frames, 0.0f);
            std::fill_n(self->right.begin(), frames, 0.0f);
            // Only the last period's answer survives the loop, so a rest followed by sound within
            // the same request does not cork.
            rests = self->render(self->left.data(), self->right.data(), frames);
            auto* out = static_cast<float*>(buffer);
            for (int i = 0; i < frames; ++i) {
                out[2 * i] = self->left[i];
                out[2 * i + 1] = self->right[i];
            }
            self->pa->pa_stream_write(s, buffer, frames * FrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
            // The buffer can be larger than what was asked for; without the min the unsigned count
            // would wrap and the loop would run on.
            bytes -= std::min(bytes, frames * FrameBytes);
        }
        // Wake() takes the same lock: a message that came after the render
        // saw rest has either made it not rest, or finds the stream corked.
        if (rests && !self->corked) {
            // Dropping the operation does not cancel it. Waiting for it here would hang, since
            // this thread is the one that completes it.
            self->pa->pa_operation_unref(self->pa->pa_stream_cork(s, 1, nullptr, nullptr));
            self->corked = true;
            self->resting.store(true, std::memory_order_relaxed);
        }
    }

    // With the loop's lock held: waits until `state()` is ready or failed.
    template <typename State, typename Ready, typename Good>
    bool WaitFor(State state, Ready ready, Good good)
    {
        // The state is read before the first wait, so a change that came earlier is not missed.
        // Waiting releases the lock, which lets the callbacks run, and a wakeup proves nothing by
        // itself, so the state is read again.
        for (;;) {
            const auto now = state();
            if (now == ready)
                return true;
            if (!good(now))
                return false;
            pa->pa_threaded_mainloop_wait(loop);
        }
    }

    bool Connect(std::string* error)
    {
        loop = pa->pa_threaded_mainloop_new();
        if (loop == nullptr) {
            *error = "cannot start the sound server's client";
            return false;
        }
        context = pa->pa_context_new(pa->pa_threaded_mainloop_get_api(loop), "Klavion");
        if (context == nullptr) {
            *error = "cannot start the sound server's client";
            return false;
        }
        pa->pa_context_set_state_callback(context, Changed<pa_context>, this);
        // The loop's thread does not run yet, so connecting needs no lock. The flag keeps the
        // library from starting a server.
        if (pa->pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
            pa->pa_threaded_mainloop_start(loop) < 0) {
            *error = pa->pa_strerror(pa->pa_context_errno(context));
            return false;
        }
        pa->pa_threaded_mainloop_lock(loop);
        // The stream is created only once the context is ready.
        const bool ok = WaitFor([&] { return pa->pa_context_get_state(context); }, PA_CONTEXT_READY,
                                [](pa_context_state_t s) { return PA_CONTEXT_IS_GOOD(s); }) &&
                        OpenStream();
        if (!ok)
            *error = pa->pa_strerror(pa->pa_context_errno(context));
        pa->pa_threaded_mainloop_unlock(loop);
        return ok;
    }

    // With the loop's lock held.
    bool OpenStream()
    {
        // Two native-endian floats a frame, which must agree with FrameBytes and the interleaving
        // in Write.
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(format.sampleRate), 2};
        stream = pa->pa_stream_new(context, "Built-in synthesizer", &spec, nullptr);
        if (stream == nullptr)
            return false;
        pa->pa_stream_set_state_callback(stream, Changed<pa_stream>, this);
        pa->pa_stream_set_write_callback(stream, Write, this);
        const auto period = static_cast<std::uint32_t>(format.periodFrames * FrameBytes);
        pa_buffer_attr buffer{};
        // The largest unsigned value leaves a field to the server's default.
        buffer.maxlength = static_cast<std::uint32_t>(-1);
        // For example, 256 frames are 2048 bytes; 3 periods make 6144 bytes, or 16 ms at 48000 Hz.
        buffer.tlength = period * static_cast<std::uint32_t>(format.periods);
        buffer.prebuf = static_cast<std::uint32_t>(-1);
        buffer.minreq = period;
        buffer.fragsize = static_cast<std::uint32_t>(-1);
        if (pa->pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
            return false;
        return WaitFor([&] { return pa->pa_stream_get_state(stream); }, PA_STREAM_READY,
                       [](pa_stream_state_t s) { return PA_STREAM_IS_GOOD(s); });
    }
};

PulseStream::PulseStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PulseStream::~PulseStream() = default;

std::unique_ptr<PulseStream> PulseStream::Open(const Format& format, Render render, std::string* error)
{
    auto impl = std::make_unique<Impl>();
    impl->pa = OpenPulseLibrary(error);
    if (impl->pa == nullptr)
        return nullptr;
    impl->format = format;
    impl->render = std::move(render);
    // Done before Connect(), because Write can run before Open() returns.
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
    // Only the first call after a rest flushes; later ones find the stream uncorked and leave the
    // sound already buffered alone.
    if (impl.corked) {
        // What was buffered is the silence before the rest: dropped, the
        // note comes out first.
        impl.pa->pa_operation_unref(impl.pa->pa_stream_flush(impl.stream, nullptr, nullptr));
        impl.pa->pa_operation_unref(impl.pa->pa_stream_cork(impl.stream, 0, nullptr, nullptr));
        impl.corked = false;
        impl.resting.store(false, std::memory_order_relaxed);
    }
    impl.pa->pa_threaded_mainloop_unlock(impl.loop);
}

bool PulseStream::Resting() const
{
    return impl_->resting.load(std::memory_order_relaxed);
}

std::uint64_t PulseStream::Requests() const
{
    return impl_->requests.load(std::memory_order_relaxed);
}

}  // namespace klavion::outputs
