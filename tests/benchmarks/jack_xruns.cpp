// Counts the periods the JACK server reports as missed (xruns) over a time:
//   jack_xruns SECONDS  ->  prints "<xruns>"
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {
// Raised in JACK's callback and read by the main thread, hence atomic.
std::atomic<int> xruns{0};
int CountXrun(void*)
{
    ++xruns;
    return 0;
}
// Does no work, so that this client adds next to nothing to the cycles it watches.
int Process(jack_nframes_t, void*) { return 0; }
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: jack_xruns SECONDS\n");
        return 2;
    }
    jack_client_t* client = jack_client_open("jack_xruns", JackNoStartServer, nullptr);
    if (client == nullptr) {
        std::fprintf(stderr, "jack_xruns: no JACK server\n");
        return 1;
    }
    // Callbacks have to be set before the client is activated.
    jack_set_xrun_callback(client, CountXrun, nullptr);
    jack_set_process_callback(client, Process, nullptr);
    jack_activate(client);
    std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[1])));
    // Closing first means no callback can raise the count while it is printed.
    jack_client_close(client);
    std::printf("%d\n", xruns.load());
    return 0;
}
