// Records a JACK audio port to standard output as 16-bit mono samples, for
// note_onsets:  jack_record PORT  (until stopped). The server must run at
// 48 kHz.
#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace {
jack_port_t* input = nullptr;
// Carries samples from JACK's thread, the only writer, to the main thread, the only reader, so
// neither needs a lock.
jack_ringbuffer_t* ring = nullptr;
std::atomic<bool> stop{false};

int Process(jack_nframes_t frames, void*)
{
    const auto* in = static_cast<const float*>(jack_port_get_buffer(input, frames));
    for (jack_nframes_t i = 0; i < frames; ++i) {
        // The clamp keeps an overdriven input within 16 bits: 1.5 becomes 32767, -1.5 becomes
        // -32767, and 0.5 becomes 16383.
        const auto sample = static_cast<std::int16_t>(std::clamp(in[i], -1.0f, 1.0f) * 32767);
        jack_ringbuffer_write(ring, reinterpret_cast<const char*>(&sample), sizeof sample);
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: jack_record PORT\n");
        return 2;
    }
    std::signal(SIGTERM, [](int) { stop = true; });
    jack_client_t* client = jack_client_open("jack_record", JackNoStartServer, nullptr);
    if (client == nullptr)
        return 1;
    // Room for about 524288 samples, or nearly 11 seconds at 48 kHz, while standard output is
    // slow. The ring and the port must exist before activation, as Process uses both from its
    // first cycle.
    ring = jack_ringbuffer_create(1 << 20);
    input = jack_port_register(client, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client, Process, nullptr);
    jack_activate(client);
    if (jack_connect(client, argv[1], jack_port_name(input)) != 0) {
        std::fprintf(stderr, "jack_record: cannot connect %s\n", argv[1]);
        return 1;
    }
    char buffer[8192];
    while (!stop) {
        // The read doesn't wait: an empty ring gives 0, and the loop then sleeps briefly instead
        // of spinning.
        const std::size_t n = jack_ringbuffer_read(ring, buffer, sizeof buffer);
        if (n > 0)
            fwrite(buffer, 1, n, stdout), fflush(stdout);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    jack_client_close(client);
    return 0;
}
