// Measures the time from a key press, typed into a running program's window
// through XTest, to the note-on that the program puts on the JACK graph:
//   key_to_note NAME-PART SOURCE-PORT KEY PRESSES
// SOURCE-PORT is the program's MIDI output port; KEY a lower-case letter.
// The note's time is that of its own frame (its cycle's first frame's time
// plus its offset), so a program that writes every message at a cycle's
// first frame shows the spread that a listener hears. Both times are read
// from JACK's clock. Prints "min <ms> median <ms> p90 <ms> max <ms>".
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "x_probe.h"

using namespace klavion::probe;

namespace {

jack_client_t* client = nullptr;
jack_port_t* input = nullptr;
std::atomic<jack_time_t> lastNoteOn{0};
std::atomic<int> notesOn{0};

int Process(jack_nframes_t frames, void*)
{
    void* buffer = jack_port_get_buffer(input, frames);
    const jack_nframes_t cycleStart = jack_last_frame_time(client);
    for (std::uint32_t i = 0; i < jack_midi_get_event_count(buffer); ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) == 0 && event.size == 3 && (event.buffer[0] & 0xF0) == 0x90 &&
            event.buffer[2] != 0) {
            lastNoteOn.store(jack_frames_to_time(client, cycleStart + event.time));
            notesOn.fetch_add(1);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5 || std::strlen(argv[3]) != 1) {
        std::fprintf(stderr, "usage: key_to_note NAME-PART SOURCE-PORT KEY PRESSES\n");
        return 2;
    }
    xcb_connection_t* connection = Connect();
    if (connection == nullptr)
        return 1;
    const xcb_window_t window = FindWindow(connection, argv[1]);
    const xcb_keycode_t key = KeycodeOf(connection, static_cast<xcb_keysym_t>(argv[3][0]));
    if (window == 0 || key == 0) {
        std::fprintf(stderr, "key_to_note: no window named like %s, or no key for %s\n", argv[1], argv[3]);
        return 1;
    }
    client = jack_client_open("key_to_note", JackNoStartServer, nullptr);
    if (client == nullptr) {
        std::fprintf(stderr, "key_to_note: no JACK server\n");
        return 1;
    }
    input = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client, Process, nullptr);
    jack_activate(client);
    if (jack_connect(client, argv[2], jack_port_name(input)) != 0) {
        std::fprintf(stderr, "key_to_note: cannot connect %s\n", argv[2]);
        return 1;
    }
    Focus(connection, window);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    std::vector<double> latencies;
    for (int i = 0; i < std::atoi(argv[4]); ++i) {
        const int before = notesOn.load();
        const jack_time_t pressed = jack_get_time();
        PressKey(connection, key, true);
        for (int wait = 0; wait < 500 && notesOn.load() == before; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (notesOn.load() != before)
            latencies.push_back((static_cast<double>(lastNoteOn.load()) - static_cast<double>(pressed)) / 1000.0);
        PressKey(connection, key, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(80 + i % 7));  // off the period grid
    }
    jack_client_close(client);
    if (latencies.empty())
        return 1;
    std::sort(latencies.begin(), latencies.end());
    std::printf("min %.2f median %.2f p90 %.2f max %.2f notes %zu\n", latencies.front(),
                latencies[latencies.size() / 2], latencies[latencies.size() * 9 / 10], latencies.back(),
                latencies.size());
    return 0;
}
