#include "ports/synth/pipewire_stream.h"

#include <spa/node/io.h>
#include <spa/param/audio/format-utils.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <vector>

#include "ports/synth/pipewire_library.h"
#include "ports/synth/server_absence.h"

namespace klavion::ports {

namespace {

constexpr int Channels = 2;
constexpr std::uint32_t FrameBytes = Channels * sizeof(float);
// The most frames one cycle may ask for: the largest quantum the graph
// allows.
constexpr std::uint64_t MostFrames = 8192;
// How long Open waits for a server that took the connection to take the
// stream too.
constexpr auto LongestOpen = std::chrono::seconds(3);

std::int64_t SteadyNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

}  // namespace

// Three threads share this. The loop's thread runs every callback but
// Process, with the loop's lock held; other threads touch the plain members
// only with that lock held. The graph's real-time thread runs Process, which
// takes no lock: it reads what was set before the stream connected, and
// the atomics.
struct PipeWireStream::Impl {
    // The scratch is made here, for the largest cycle the graph may ask
    // for: the real-time thread never allocates.
    Impl(const AudioFormat& format, RenderPeriod render, ServerConnection connection)
        : format(format), render(std::move(render)), absence(std::move(connection)), left(MostFrames),
          right(MostFrames)
    {
    }

    const PipeWireLibrary* pw = nullptr;
    const AudioFormat format;
    const RenderPeriod render;
    ServerAbsence absence;
    pw_thread_loop* threadLoop = nullptr;
    pw_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    spa_hook coreListener{};
    spa_hook streamListener{};
    spa_source* retry = nullptr;        // a timer: the next try while the server is away
    spa_source* restAsked = nullptr;    // an event: Process found that rendering rests
    bool retrying = false;              // `retry` is armed
    bool established = false;  // Open succeeded: from then on a loss is retried
    bool failed = false;       // before that: the core or the stream failed
    std::string failure;       // and why, when it said
    bool closing = false;
    bool paused = false;  // the stream was made inactive while rendering rests
    // The stream, for Process: set before it connects, cleared once it is
    // destroyed, when the graph can no longer call Process for it.
    std::atomic<pw_stream*> stream{nullptr};
    std::atomic<spa_io_position*> position{nullptr};  // the graph's clock, for the quantum
    std::atomic<bool> resting{false};                 // `paused`, for other threads
    // Wake() counts; Process keeps 1 + the count seen by the render that
    // rested (0: none yet), so that the loop pauses only a stream that no
    // wake-up has reached since.
    std::atomic<std::uint64_t> wakes{0};
    std::atomic<std::uint64_t> restSeen{0};
    std::vector<float> left, right;  // the real-time thread's scratch

    ~Impl()
    {
        if (threadLoop == nullptr)
            return;
        pw->pw_thread_loop_lock(threadLoop);
        closing = true;
        DropStream();
        DropCore();
        if (retry != nullptr)
            pw_loop_destroy_source(loop, retry);
        if (restAsked != nullptr)
            pw_loop_destroy_source(loop, restAsked);
        pw->pw_thread_loop_unlock(threadLoop);
        pw->pw_thread_loop_stop(threadLoop);
        if (context != nullptr)
            pw->pw_context_destroy(context);
        pw->pw_thread_loop_destroy(threadLoop);
    }

    // The loop's thread or with its lock held.
    void DropStream()
    {
        if (pw_stream* s = stream.load(std::memory_order_relaxed)) {
            pw->pw_stream_destroy(s);  // waits for the real-time thread to let go of it
            stream.store(nullptr, std::memory_order_relaxed);
        }
        position.store(nullptr, std::memory_order_relaxed);
        paused = false;
        resting.store(false, std::memory_order_relaxed);
    }

    void DropCore()
    {
        if (core == nullptr)
            return;
        pw->pw_core_disconnect(core);
        core = nullptr;
    }

    // With the loop's lock held: a connection to the server and a stream
    // on it that starts connecting. False when either fails at once.
    bool Connect()
    {
        core = pw->pw_context_connect(context, nullptr, 0);
        if (core == nullptr)
            return false;
        coreListener = {};
        pw_core_add_listener(core, &coreListener, CoreEvents(), this);
        return OpenStream();
    }

    bool OpenStream()
    {
        const std::string latency = std::to_string(format.periodFrames) + "/" + std::to_string(format.sampleRate);
        pw_properties* properties = pw->pw_properties_new(
            PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Playback", PW_KEY_MEDIA_ROLE, "Music",
            PW_KEY_NODE_NAME, "klavion", PW_KEY_APP_NAME, "Klavion", PW_KEY_NODE_LATENCY, latency.c_str(), nullptr);
        pw_stream* s = pw->pw_stream_new(core, "Built-in synthesizer", properties);
        if (s == nullptr)
            return false;
        streamListener = {};
        pw->pw_stream_add_listener(s, &streamListener, StreamEvents(), this);
        restSeen.store(0, std::memory_order_relaxed);
        stream.store(s, std::memory_order_release);

        spa_audio_info_raw info{};
        info.format = SPA_AUDIO_FORMAT_F32;
        info.rate = static_cast<std::uint32_t>(format.sampleRate);
        info.channels = Channels;
        info.position[0] = SPA_AUDIO_CHANNEL_FL;
        info.position[1] = SPA_AUDIO_CHANNEL_FR;
        std::uint8_t podSpace[1024];
        spa_pod_builder builder{};
        spa_pod_builder_init(&builder, podSpace, sizeof podSpace);
        const spa_pod* params[] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
        const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS |
                                                        PW_STREAM_FLAG_RT_PROCESS);
        return pw->pw_stream_connect(s, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, 1) >= 0;
    }

    static void CoreError(void* data, std::uint32_t id, int, int, const char* message)
    {
        // Errors of other objects reach the stream's state too; one of the
        // core's own means the connection is over.
        if (id == PW_ID_CORE)
            static_cast<Impl*>(data)->Failed(message);
    }

    static void StateChanged(void* data, pw_stream_state, pw_stream_state state, const char* error)
    {
        auto* self = static_cast<Impl*>(data);
        if (state == PW_STREAM_STATE_STREAMING && self->established)
            self->absence.Back();
        else if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED)
            self->Failed(error);
        self->pw->pw_thread_loop_signal(self->threadLoop, false);
    }

    static void IoChanged(void* data, std::uint32_t id, void* area, std::uint32_t)
    {
        if (id == SPA_IO_Position)
            static_cast<Impl*>(data)->position.store(static_cast<spa_io_position*>(area), std::memory_order_release);
    }

    void Failed(const char* why)
    {
        if (closing)
            return;
        if (established) {
            Lost();
            return;
        }
        failed = true;
        if (why != nullptr && failure.empty())
            failure = why;
        pw->pw_thread_loop_signal(threadLoop, false);
    }

    // The server went away: try again after a pause. The old objects go in
    // the retry, outside their own callbacks.
    void Lost()
    {
        // The old stream is over: wake-ups leave it alone.
        paused = false;
        resting.store(false, std::memory_order_relaxed);
        absence.Lost();
        if (retrying)
            return;
        const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(absence.NextPause()).count();
        timespec after{static_cast<time_t>(nanos / 1000000000), static_cast<long>(nanos % 1000000000)};
        pw_loop_update_timer(loop, retry, &after, nullptr, false);
        retrying = true;
    }

    static void Retry(void* data, std::uint64_t)
    {
        auto* self = static_cast<Impl*>(data);
        self->retrying = false;
        self->DropStream();
        self->DropCore();
        // The server is back once the new stream is streaming (StateChanged).
        if (!self->Connect())
            self->Lost();
    }

    // The loop's thread, once Process found that rendering rests: the
    // stream goes inactive, unless a wake-up came after that render began.
    // Wake() takes the same lock, so it either comes before (and this does
    // nothing) or finds the stream paused.
    static void RestAsked(void* data, std::uint64_t)
    {
        auto* self = static_cast<Impl*>(data);
        pw_stream* s = self->stream.load(std::memory_order_relaxed);
        const std::uint64_t seen = self->restSeen.load(std::memory_order_acquire);
        if (s == nullptr || self->paused || seen != self->wakes.load(std::memory_order_relaxed) + 1)
            return;
        if (self->pw->pw_stream_set_active(s, false) < 0)
            return;
        self->paused = true;
        self->resting.store(true, std::memory_order_relaxed);
    }

    // With the loop's lock held.
    void Wake()
    {
        // Released: a render that sees this count sees the message that
        // came before it.
        wakes.fetch_add(1, std::memory_order_release);
        pw_stream* s = stream.load(std::memory_order_relaxed);
        if (!paused || s == nullptr)
            return;
        // What was queued is the silence before the rest: dropped, the
        // note comes out first.
        pw->pw_stream_flush(s, false);
        pw->pw_stream_set_active(s, true);
        paused = false;
        resting.store(false, std::memory_order_relaxed);
    }

    // The graph's real-time thread: renders the frames this cycle asks for.
    static void Process(void* data)
    {
        auto* self = static_cast<Impl*>(data);
        const PipeWireLibrary& pw = *self->pw;
        pw_stream* s = self->stream.load(std::memory_order_acquire);
        pw_buffer* buffer = s != nullptr ? pw.pw_stream_dequeue_buffer(s) : nullptr;
        if (buffer == nullptr)
            return;
        spa_data& out = buffer->buffer->datas[0];
        const int frames = out.data != nullptr ? static_cast<int>(std::min({self->Asked(*buffer),
                                                                           std::uint64_t{out.maxsize / FrameBytes},
                                                                           MostFrames}))
                                               : 0;
        bool rests = false;
        const std::uint64_t seen = self->wakes.load(std::memory_order_acquire);
        if (frames > 0) {
            std::fill_n(self->left.begin(), frames, 0.0f);
            std::fill_n(self->right.begin(), frames, 0.0f);
            rests = self->render(self->left.data(), self->right.data(), frames, self->Due(s));
            auto* samples = static_cast<float*>(out.data);
            for (int i = 0; i < frames; ++i) {
                samples[2 * i] = self->left[i];
                samples[2 * i + 1] = self->right[i];
            }
        }
        out.chunk->offset = 0;
        out.chunk->stride = FrameBytes;
        out.chunk->size = static_cast<std::uint32_t>(frames) * FrameBytes;
        pw.pw_stream_queue_buffer(s, buffer);
        // Once per rest: the loop's thread pauses the stream.
        if (rests && self->restSeen.exchange(seen + 1, std::memory_order_release) != seen + 1)
            pw_loop_signal_event(self->loop, self->restAsked);
    }

    // The frames the graph asks for: what the stream's converter needs when
    // it says, else the cycle's length.
    std::uint64_t Asked(const pw_buffer& buffer) const
    {
        if (buffer.requested != 0)
            return buffer.requested;
        if (const spa_io_position* clock = position.load(std::memory_order_acquire))
            return clock->clock.duration;
        return static_cast<std::uint64_t>(format.periodFrames);
    }

    // When this cycle started, on the steady clock: the graph's own time for
    // it when the stream has one (CLOCK_MONOTONIC, as the steady clock is),
    // else now.
    std::int64_t Due(pw_stream* s) const
    {
        pw_time time{};
        if (pw->pw_stream_get_time_n(s, &time, sizeof time) == 0 && time.now != 0)
            return time.now;
        return SteadyNow();
    }

    // The first connection, from the caller's thread: waits until the
    // server has taken the stream, or failed, or took too long.
    bool Start(std::string* error)
    {
        threadLoop = pw->pw_thread_loop_new("klavion-pipewire", nullptr);
        if (threadLoop == nullptr) {
            *error = "cannot start PipeWire's client loop";
            return false;
        }
        loop = pw->pw_thread_loop_get_loop(threadLoop);
        // The real-time client configuration: the graph's thread in this
        // process runs at real-time priority where the system allows.
        context = pw->pw_context_new(
            loop, pw->pw_properties_new(PW_KEY_CONFIG_NAME, "client-rt.conf", PW_KEY_APP_NAME, "Klavion", nullptr), 0);
        retry = pw_loop_add_timer(loop, Retry, this);
        restAsked = pw_loop_add_event(loop, RestAsked, this);
        if (context == nullptr || retry == nullptr || restAsked == nullptr ||
            pw->pw_thread_loop_start(threadLoop) < 0) {
            *error = "cannot start PipeWire's client";
            return false;
        }
        pw->pw_thread_loop_lock(threadLoop);
        const bool ok = ConnectFirst(error);
        established = ok;
        pw->pw_thread_loop_unlock(threadLoop);
        return ok;
    }

    // With the loop's lock held.
    bool ConnectFirst(std::string* error)
    {
        if (!Connect()) {
            // PipeWire says "host is down" for every connection that fails.
            *error = core == nullptr ? "no PipeWire server answers" : "the PipeWire server did not take the stream";
            return false;
        }
        timespec deadline{};
        pw->pw_thread_loop_get_time(threadLoop, &deadline,
                                    std::chrono::duration_cast<std::chrono::nanoseconds>(LongestOpen).count());
        for (;;) {
            const pw_stream_state state = pw->pw_stream_get_state(stream.load(std::memory_order_relaxed), nullptr);
            if (!failed && (state == PW_STREAM_STATE_PAUSED || state == PW_STREAM_STATE_STREAMING))
                return true;
            if (failed) {
                *error = "the PipeWire server did not take the stream" + (failure.empty() ? "" : ": " + failure);
                return false;
            }
            if (pw->pw_thread_loop_timed_wait_full(threadLoop, &deadline) != 0) {
                *error = "the PipeWire server did not answer in time";
                return false;
            }
        }
    }

    // What the core and the stream tell us, and on which functions.
    static const pw_core_events* CoreEvents()
    {
        static const pw_core_events events = [] {
            pw_core_events e{};
            e.version = PW_VERSION_CORE_EVENTS;
            e.error = CoreError;
            return e;
        }();
        return &events;
    }

    static const pw_stream_events* StreamEvents()
    {
        static const pw_stream_events events = [] {
            pw_stream_events e{};
            e.version = PW_VERSION_STREAM_EVENTS;
            e.state_changed = StateChanged;
            e.io_changed = IoChanged;
            e.process = Process;
            return e;
        }();
        return &events;
    }
};

PipeWireStream::PipeWireStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PipeWireStream::~PipeWireStream() = default;

std::unique_ptr<PipeWireStream> PipeWireStream::Open(const AudioFormat& format, RenderPeriod render,
                                                     ServerConnection connection, std::string* error)
{
    auto impl = std::make_unique<Impl>(format, std::move(render), std::move(connection));
    impl->pw = OpenPipeWireLibrary(error);
    if (impl->pw == nullptr || !impl->Start(error))
        return nullptr;
    return std::unique_ptr<PipeWireStream>(new PipeWireStream(std::move(impl)));
}

void PipeWireStream::Wake()
{
    Impl& impl = *impl_;
    impl.pw->pw_thread_loop_lock(impl.threadLoop);
    impl.Wake();
    impl.pw->pw_thread_loop_unlock(impl.threadLoop);
}

bool PipeWireStream::Resting() const
{
    return impl_->resting.load(std::memory_order_relaxed);
}

bool PipeWireStream::Gone() const
{
    return impl_->absence.Gone();
}

}  // namespace klavion::ports
