// The floor for key_to_sound: the least that a key can take to be heard
// through a PipeWire graph. A bare X window, "Tone on key", and a native
// PipeWire playback stream whose realtime callback plays a loud tone while a
// key is down and silence otherwise; the window's thread only flips a flag.
//   tone_on_key [LATENCY]      LATENCY as node.latency takes it, 128/48000
//                              unless told
// The tone starts at its peak (a cosine), so its first sample is already
// far above any threshold: what key_to_sound reads is the graph's delay
// plus the handling of one X event.
#include <pipewire/pipewire.h>
#include <spa/param/audio/format-utils.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

namespace {

constexpr int Channels = 2;
constexpr double Frequency = 440;
constexpr float Loudness = 0.5f;

std::atomic<bool> keyDown{false};

struct Tone {
    pw_stream* stream = nullptr;
    int rate = 48000;
    double phase = 0;  // of the tone, in turns
    bool sounding = false;
};

// The realtime thread: takes the flag once a cycle.
void Process(void* data)
{
    auto* tone = static_cast<Tone*>(data);
    pw_buffer* buffer = pw_stream_dequeue_buffer(tone->stream);
    if (buffer == nullptr)
        return;
    spa_data& out = buffer->buffer->datas[0];
    auto* samples = static_cast<float*>(out.data);
    if (samples == nullptr)
        return;
    constexpr int Stride = Channels * sizeof(float);
    std::uint32_t frames = out.maxsize / Stride;
    if (buffer->requested != 0 && buffer->requested < frames)
        frames = static_cast<std::uint32_t>(buffer->requested);
    const bool down = keyDown.load(std::memory_order_acquire);
    if (down && !tone->sounding)
        tone->phase = 0;
    tone->sounding = down;
    for (std::uint32_t f = 0; f < frames; ++f) {
        float value = 0;
        if (down) {
            value = Loudness * static_cast<float>(std::cos(2 * std::numbers::pi * tone->phase));
            tone->phase += Frequency / tone->rate;
            tone->phase -= std::floor(tone->phase);
        }
        for (int c = 0; c < Channels; ++c)
            samples[f * Channels + c] = value;
    }
    out.chunk->offset = 0;
    out.chunk->stride = Stride;
    out.chunk->size = frames * Stride;
    pw_stream_queue_buffer(tone->stream, buffer);
}

pw_stream_events StreamEvents()
{
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.process = Process;
    return events;
}

const pw_stream_events Events = StreamEvents();

xcb_window_t OpenWindow(xcb_connection_t* connection)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    const std::string title = "Tone on key";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    xcb_map_window(connection, window);
    xcb_flush(connection);
    return window;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* latency = argc > 1 ? argv[1] : "128/48000";
    const char* slash = std::strchr(latency, '/');
    if (argc > 2 || slash == nullptr || std::atoi(latency) <= 0 || std::atoi(slash + 1) <= 0) {
        std::fprintf(stderr, "usage: tone_on_key [LATENCY]   (frames/rate, as 128/48000)\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "tone_on_key: cannot connect to the X server\n");
        return 1;
    }

    pw_init(&argc, &argv);
    Tone tone;
    tone.rate = std::atoi(slash + 1);
    pw_thread_loop* loop = pw_thread_loop_new("tone_on_key", nullptr);
    pw_properties* properties =
        pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Playback", PW_KEY_MEDIA_ROLE, "Music",
                          PW_KEY_NODE_NAME, "tone_on_key", PW_KEY_NODE_LATENCY, latency, nullptr);
    tone.stream = pw_stream_new_simple(pw_thread_loop_get_loop(loop), "Tone on key", properties, &Events, &tone);
    std::uint8_t podBuffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(podBuffer, sizeof podBuffer);
    spa_audio_info_raw format{.format = SPA_AUDIO_FORMAT_F32,
                              .flags = 0,
                              .rate = static_cast<std::uint32_t>(tone.rate),
                              .channels = Channels,
                              .position = {SPA_AUDIO_CHANNEL_FL, SPA_AUDIO_CHANNEL_FR}};
    const spa_pod* params[] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &format)};
    const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS |
                                                    PW_STREAM_FLAG_RT_PROCESS);
    if (pw_stream_connect(tone.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY, flags, params, 1) < 0) {
        std::fprintf(stderr, "tone_on_key: no PipeWire\n");
        return 1;
    }
    pw_thread_loop_start(loop);

    OpenWindow(connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const int type = event->response_type & 0x7F;
        if (type == XCB_KEY_PRESS)
            keyDown.store(true, std::memory_order_release);
        else if (type == XCB_KEY_RELEASE)
            keyDown.store(false, std::memory_order_release);
        std::free(event);
    }
    pw_thread_loop_stop(loop);
    pw_stream_destroy(tone.stream);
    pw_thread_loop_destroy(loop);
    pw_deinit();
    return 0;
}
