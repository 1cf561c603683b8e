// Presses a key in a running program's window at planned times and finds
// when each note starts in a recording of the sound server's monitor:
//   note_onsets NAME-PART KEY SECONDS... -- RECORDER [ARGS...]
// RECORDER writes what it hears to its output as 16-bit mono samples at
// 48 kHz (`parec --raw ...` on the sound server's monitor, `jack_record`).
// SECONDS are the press times after the recorder starts, far enough apart
// for each note to die away. Prints, for each press, the milliseconds from
// the press to the note's first sample, plus a constant that is the same for
// every press of the run (the recording's own delay): compare presses of one
// run with each other, not runs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "x_probe.h"

using namespace klavion::probe;

namespace {

constexpr int Rate = 48000;
constexpr int Threshold = 300;  // of 32767: well above silence, far below a note

}  // namespace

int main(int argc, char** argv)
{
    int dashes = 3;
    while (dashes < argc && std::strcmp(argv[dashes], "--") != 0)
        ++dashes;
    if (dashes + 1 >= argc || std::strlen(argv[2]) != 1) {
        std::fprintf(stderr, "usage: note_onsets NAME-PART KEY SECONDS... -- RECORDER [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* connection = Connect();
    if (connection == nullptr)
        return 1;
    const xcb_window_t window = FindWindow(connection, argv[1]);
    const xcb_keycode_t key = KeycodeOf(connection, static_cast<xcb_keysym_t>(argv[2][0]));
    if (window == 0 || key == 0) {
        std::fprintf(stderr, "note_onsets: no window named like %s, or no key for %s\n", argv[1], argv[2]);
        return 1;
    }
    Focus(connection, window);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return 1;
    const auto start = Clock::now();
    const pid_t recorder = fork();
    if (recorder == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        execvp(argv[dashes + 1], argv + dashes + 1);
        _exit(127);
    }
    close(pipeFds[1]);
    std::vector<std::int16_t> samples;
    std::mutex mutex;
    std::thread reader([&] {
        std::int16_t buffer[4096];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
            std::lock_guard lock(mutex);
            samples.insert(samples.end(), buffer, buffer + n / 2);
        }
    });

    std::vector<double> presses;
    for (int i = 3; i < dashes; ++i) {
        const double at = std::atof(argv[i]);
        std::this_thread::sleep_until(start + std::chrono::duration<double>(at));
        presses.push_back(MillisecondsSince(start) / 1000.0);
        PressKey(connection, key, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        PressKey(connection, key, false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(recorder, SIGTERM);
    waitpid(recorder, nullptr, 0);
    reader.join();

    // Each note's start: the first loud sample after 200 ms of quiet. The
    // recording may begin only once the server has something to record, so
    // notes are matched to presses in order rather than by time.
    std::vector<double> onsets;
    std::size_t quiet = Rate / 5;
    for (std::size_t s = 0; s < samples.size(); ++s) {
        const bool loud = std::abs(samples[s]) > Threshold;
        if (loud && quiet >= Rate / 5)
            onsets.push_back(static_cast<double>(s) / Rate);
        quiet = loud ? 0 : quiet + 1;
    }
    if (onsets.size() != presses.size()) {
        std::printf("heard %zu notes for %zu presses\n", onsets.size(), presses.size());
        return 1;
    }
    for (std::size_t i = 0; i < presses.size(); ++i)
        std::printf("%.2f ", (onsets[i] - presses[i]) * 1000);
    std::printf("\n");
    return 0;
}
