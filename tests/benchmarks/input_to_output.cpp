// Measures how a running program passes MIDI input on to its MIDI output on
// the JACK graph: a client "probe_source" plays note-ons and note-offs into
// the program's input port, a client "probe_sink" listens on its output
// port, and each note-on's frame on the way in is set against its frame on
// the way out (a frame is its cycle's first frame plus its offset, so a
// program that moves messages to the start of a cycle, or to a later cycle,
// shows it).
//   input_to_output INPUT-PORT OUTPUT-PORT NOTES [PER-CYCLE]
// Without PER-CYCLE (or 0), one note every 30 to 60 ms at a random frame of
// its cycle, as a player's; with it, that many messages every cycle, a
// burst, until NOTES notes have gone in and out. Prints the delay in frames
// and in ms as "frames min .. max ms min .. max", then how many note-ons came
// out, and in their order, of those sent (and where the first went amiss).
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "spread.h"

namespace {

struct Sent {
    jack_nframes_t frame;
    std::uint8_t note;
};

constexpr int MaxNotes = 100000;

jack_client_t* source = nullptr;
jack_client_t* sink = nullptr;
jack_port_t* out = nullptr;
jack_port_t* in = nullptr;

int notes = 0;
int perCycle = 0;
// The source's JACK thread writes these; the main thread reads them once the
// sink has heard every note (or given up).
std::vector<Sent> sent(MaxNotes);
std::atomic<int> sentCount{0};
int offsSent = 0;
std::atomic<bool> playing{false};  // both ends are connected
int dueAt = 0;  // the cycle the next irregular note waits for
int cycle = 0;
std::minstd_rand random{20261214};

std::vector<Sent> heard(MaxNotes);
std::atomic<int> heardCount{0};

std::uint8_t NoteOf(int i) { return static_cast<std::uint8_t>(36 + i % 60); }

int Play(jack_nframes_t frames, void*)
{
    void* buffer = jack_port_get_buffer(out, frames);
    jack_midi_clear_buffer(buffer);
    const jack_nframes_t first = jack_last_frame_time(source);
    if (!playing.load(std::memory_order_acquire))
        return 0;
    ++cycle;
    const int on = sentCount.load(std::memory_order_relaxed);
    if (perCycle == 0) {
        if (on >= notes || cycle < dueAt)
            return 0;
        // The last note goes off, the next one on, at a frame of its own.
        const auto at = static_cast<jack_nframes_t>(random() % frames);
        if (on > 0) {
            const jack_midi_data_t off[3] = {0x80, NoteOf(on - 1), 0};
            jack_midi_event_write(buffer, 0, off, 3);
        }
        const jack_midi_data_t message[3] = {0x90, NoteOf(on), 100};
        if (jack_midi_event_write(buffer, at, message, 3) == 0) {
            sent[on] = {first + at, NoteOf(on)};
            sentCount.store(on + 1, std::memory_order_release);
        }
        const double cycleMs = 1000.0 * frames / jack_get_sample_rate(source);
        dueAt = cycle + static_cast<int>((30 + random() % 31) / cycleMs) + 1;
        return 0;
    }
    // A burst: note-ons and their note-offs in turn, evenly over the cycle.
    int next = on;
    for (int m = 0; m < perCycle && (next < notes || offsSent < next); ++m) {
        const auto at = static_cast<jack_nframes_t>(m * frames / perCycle);
        if (offsSent < next) {
            const jack_midi_data_t off[3] = {0x80, NoteOf(offsSent), 0};
            if (jack_midi_event_write(buffer, at, off, 3) != 0)
                break;
            ++offsSent;
        } else {
            const jack_midi_data_t message[3] = {0x90, NoteOf(next), 100};
            if (jack_midi_event_write(buffer, at, message, 3) != 0)
                break;
            sent[next] = {first + at, NoteOf(next)};
            ++next;
        }
    }
    sentCount.store(next, std::memory_order_release);
    return 0;
}

int Listen(jack_nframes_t frames, void*)
{
    void* buffer = jack_port_get_buffer(in, frames);
    const jack_nframes_t first = jack_last_frame_time(sink);
    for (std::uint32_t i = 0; i < jack_midi_get_event_count(buffer); ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size != 3 || (event.buffer[0] & 0xF0) != 0x90 ||
            event.buffer[2] == 0)
            continue;
        const int n = heardCount.load(std::memory_order_relaxed);
        if (n < MaxNotes) {
            heard[n] = {first + event.time, event.buffer[1]};
            heardCount.store(n + 1, std::memory_order_release);
        }
    }
    return 0;
}

jack_client_t* Open(const char* name)
{
    jack_client_t* client = jack_client_open(name, JackNoStartServer, nullptr);
    if (client == nullptr)
        std::fprintf(stderr, "input_to_output: no JACK server\n");
    return client;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: input_to_output INPUT-PORT OUTPUT-PORT NOTES [PER-CYCLE]\n");
        return 2;
    }
    notes = std::clamp(std::atoi(argv[3]), 1, MaxNotes);
    perCycle = argc == 5 ? std::max(0, std::atoi(argv[4])) : 0;
    source = Open("probe_source");
    sink = Open("probe_sink");
    if (source == nullptr || sink == nullptr)
        return 1;
    out = jack_port_register(source, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    in = jack_port_register(sink, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (out == nullptr || in == nullptr || jack_set_process_callback(source, Play, nullptr) != 0 ||
        jack_set_process_callback(sink, Listen, nullptr) != 0 || jack_activate(source) != 0 ||
        jack_activate(sink) != 0)
        return 1;
    if (jack_connect(source, jack_port_name(out), argv[1]) != 0 || jack_connect(sink, argv[2], jack_port_name(in)) != 0) {
        std::fprintf(stderr, "input_to_output: cannot connect %s and %s\n", argv[1], argv[2]);
        return 1;
    }
    // The source plays once both ends are connected.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    playing = true;

    // Until every note came out, or nothing more came for two seconds.
    int lastHeard = -1;
    auto quietSince = std::chrono::steady_clock::now();
    while (heardCount.load() < notes) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (heardCount.load() != lastHeard) {
            lastHeard = heardCount.load();
            quietSince = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - quietSince > std::chrono::seconds(2)) {
            break;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    jack_deactivate(source);
    jack_deactivate(sink);

    const double rate = jack_get_sample_rate(sink);
    const int count = std::min(heardCount.load(), sentCount.load());
    std::vector<double> frames;
    std::vector<double> ms;
    int inOrder = 0;
    int firstAmiss = -1;
    for (int i = 0; i < count; ++i) {
        if (heard[i].note != sent[i].note) {
            if (firstAmiss < 0)
                firstAmiss = i;
            continue;
        }
        ++inOrder;
        const auto delay = static_cast<std::int32_t>(heard[i].frame - sent[i].frame);
        frames.push_back(delay);
        ms.push_back(1000.0 * delay / rate);
    }
    std::string framesLine = klavion::probe::Spread(frames, "notes");
    std::printf("frames %s\nms %s\nout %d of %d sent, %d in order", framesLine.c_str(),
                klavion::probe::Spread(ms, "notes").c_str(), heardCount.load(), sentCount.load(), inOrder);
    if (firstAmiss >= 0)
        std::printf(", the first amiss at note %d (frame %u in)", firstAmiss, sent[firstAmiss].frame - sent[0].frame);
    std::printf("\n");
    jack_client_close(source);
    jack_client_close(sink);
    return 0;
}
