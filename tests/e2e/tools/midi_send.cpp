// The suites' own MIDI source: a JACK client "NAME" with one MIDI output
// port "out". Each line read on standard input is one message in hex bytes
// ("90 3c 64"), sent in order in the next cycle, at most MostPerCycle a
// cycle (a long run of them goes out over the cycles that follow, rather
// than be cut off where the port's buffer is full); the client ends, as a
// program that goes away does, at the end of its input. With --late, each
// of its cycles runs USEC microseconds long, as on a loaded machine: the
// graph then changes well after a connection is made.
//
//   klavion-test-midi-send NAME [--late USEC]
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

constexpr int MostPerCycle = 16;

jack_port_t* port;
jack_ringbuffer_t* waiting;  // each message: its length, then its bytes
useconds_t lateness = 0;

int Process(jack_nframes_t frames, void* data)
{
    (void)data;
    void* buffer = jack_port_get_buffer(port, frames);
    jack_midi_clear_buffer(buffer);
    unsigned char length;
    for (int sent = 0; sent < MostPerCycle && jack_ringbuffer_peek(waiting, reinterpret_cast<char*>(&length), 1) == 1 &&
                       jack_ringbuffer_read_space(waiting) >= 1u + length;
         ++sent) {
        unsigned char bytes[256];
        jack_ringbuffer_read_advance(waiting, 1);
        jack_ringbuffer_read(waiting, reinterpret_cast<char*>(bytes), length);
        jack_midi_event_write(buffer, 0, bytes, length);
    }
    if (lateness > 0)
        usleep(lateness);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[2], "--late") == 0)
        lateness = static_cast<useconds_t>(std::strtoul(argv[3], nullptr, 10));
    else if (argc != 2) {
        std::fprintf(stderr, "usage: klavion-test-midi-send NAME [--late USEC]\n");
        return 2;
    }
    jack_client_t* client = jack_client_open(argv[1], JackNoStartServer, nullptr);
    if (client == nullptr) {
        std::fprintf(stderr, "no JACK server\n");
        return 1;
    }
    waiting = jack_ringbuffer_create(1 << 16);
    port = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (port == nullptr || jack_set_process_callback(client, Process, nullptr) != 0 || jack_activate(client) != 0)
        return 1;
    char line[1024];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        unsigned char message[256];
        unsigned char length = 0;
        for (char* word = std::strtok(line, " \t\n"); word != nullptr && length < 255; word = std::strtok(nullptr, " \t\n"))
            message[length++] = static_cast<unsigned char>(std::strtoul(word, nullptr, 16));
        if (length == 0)
            continue;
        while (jack_ringbuffer_write_space(waiting) < 1u + length)
            usleep(1000);
        jack_ringbuffer_write(waiting, reinterpret_cast<const char*>(&length), 1);
        jack_ringbuffer_write(waiting, reinterpret_cast<const char*>(message), length);
    }
    // What was read last goes out before the client ends.
    while (jack_ringbuffer_read_space(waiting) > 0)
        usleep(1000);
    usleep(50000);
    jack_client_close(client);
    return 0;
}
