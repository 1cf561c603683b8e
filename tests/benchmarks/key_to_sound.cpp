// Measures the time from a key press, typed into a running program's window
// through XTest, to the first audible sample on a sound server's monitor:
//   key_to_sound NAME-PART KEY [--source NAME] [--warm N] [--rested N]
//                [--rest SECONDS] [--threshold LEVEL] [--fragment FRAMES]
//                [--hold MS] [--seed N]
// Both ends are read on the steady clock: the press when it is sent, the
// sound from the recording's own dating (pulse_recorder.h). The presses fall
// at planned, irregular times, so that they land at every point of the
// server's cycle. A note counts as warm when the program sounded a moment
// before; as rested when it follows --rest seconds of silence (long enough
// for a program to have let its stream rest). After one press that is not
// counted, the plan plays --rested blocks, each a rested note and then its
// share of the warm ones.
// Prints one line a note ("warm 12.34", in ms), then for each kind
// "warm: min <ms> median <ms> p90 <ms> max <ms> notes <n>". A press with sound
// still going before it, or with no sound after it, is not counted and said.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "pulse_recorder.h"
#include "spread.h"
#include "x_probe.h"

using namespace klavion::probe;

namespace {

struct Options {
    std::string namePart;
    char key = 0;
    std::string source = "@DEFAULT_MONITOR@";
    int warm = 8;
    int rested = 2;
    double rest = 5;
    // Well above silence and above what is left of a note a second after
    // its key (below 0.002 with the small default soundfont), far below a
    // note (its piano peaks near 0.06 and passes 0.04 within half a
    // millisecond of its start).
    float threshold = 0.005f;
    // What the programs ask of the server too (256-frame periods): less
    // would lower the PipeWire graph's quantum (the pulse server turns a
    // record stream's fragment into its node's latency) or a PulseAudio
    // null sink's latency under theirs, and make them look quicker; more
    // would let the quantum change each time a program's stream rests.
    int fragment = 256;
    int holdMs = 100;
    unsigned seed = 1;
};

bool Parse(int argc, char** argv, Options* options)
{
    if (argc < 3 || argc % 2 == 0 || std::strlen(argv[2]) != 1)
        return false;
    options->namePart = argv[1];
    options->key = argv[2][0];
    const std::map<std::string, std::function<void(const char*)>> setters = {
        {"--source", [&](const char* value) { options->source = value; }},
        {"--warm", [&](const char* value) { options->warm = std::atoi(value); }},
        {"--rested", [&](const char* value) { options->rested = std::atoi(value); }},
        {"--rest", [&](const char* value) { options->rest = std::atof(value); }},
        {"--threshold", [&](const char* value) { options->threshold = static_cast<float>(std::atof(value)); }},
        {"--fragment", [&](const char* value) { options->fragment = std::atoi(value); }},
        {"--hold", [&](const char* value) { options->holdMs = std::atoi(value); }},
        {"--seed", [&](const char* value) { options->seed = static_cast<unsigned>(std::atoi(value)); }},
    };
    for (int i = 3; i + 1 < argc; i += 2) {
        const auto setter = setters.find(argv[i]);
        if (setter == setters.end())
            return false;
        setter->second(argv[i + 1]);
    }
    return true;
}

struct Press {
    double at;  // seconds after the plan's start
    bool rested;
    bool counted;
};

// Gaps drawn to the microsecond, so that no period of the server lines up
// with them.
std::vector<Press> Plan(const Options& options)
{
    std::mt19937 random(options.seed);
    std::uniform_real_distribution<double> warmGap(0.7, 1.0);
    std::uniform_real_distribution<double> restJitter(0.0, 0.3);
    const double hold = options.holdMs / 1000.0;
    std::vector<Press> plan{{0.3, false, false}};
    const int blocks = std::max(options.rested, 1);
    for (int block = 0; block < blocks; ++block) {
        if (options.rested > 0)
            plan.push_back({plan.back().at + hold + options.rest + restJitter(random), true, true});
        const int warm = options.warm / blocks + (block < options.warm % blocks ? 1 : 0);
        for (int i = 0; i < warm; ++i)
            plan.push_back({plan.back().at + warmGap(random), false, true});
    }
    return plan;
}

double SteadySeconds()
{
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The frame that the recording dates at `seconds`.
std::size_t FrameAt(const Recording& recording, double seconds)
{
    double frame = static_cast<double>(recording.anchors.front().frames);
    for (int i = 0; i < 3; ++i) {
        frame += (seconds - recording.SecondsOf(static_cast<std::size_t>(frame))) * recording.rate;
        frame = std::max(frame, 0.0);
    }
    return std::min(static_cast<std::size_t>(frame), recording.level.size());
}

enum class Heard { Note, SoundBefore, Nothing };

// Milliseconds from `pressed` to the first sample above the threshold. The
// search starts 50 ms early, so a recording dated late shows as a negative
// delay instead of hiding; the 100 ms before that must be quiet.
Heard Delay(const Recording& recording, double pressed, float threshold, double* ms)
{
    const std::size_t quietFrom = FrameAt(recording, pressed - 0.15);
    const std::size_t searchFrom = FrameAt(recording, pressed - 0.05);
    const std::size_t searchTo = FrameAt(recording, pressed + 1.0);
    for (std::size_t f = quietFrom; f < searchFrom; ++f) {
        if (recording.level[f] > threshold)
            return Heard::SoundBefore;
    }
    for (std::size_t f = searchFrom; f < searchTo; ++f) {
        if (recording.level[f] > threshold) {
            *ms = (recording.SecondsOf(f) - pressed) * 1000;
            return Heard::Note;
        }
    }
    return Heard::Nothing;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: key_to_sound NAME-PART KEY [--source NAME] [--warm N] [--rested N] [--rest SECONDS]\n"
                     "                    [--threshold LEVEL] [--fragment FRAMES] [--hold MS] [--seed N]\n");
        return 2;
    }
    xcb_connection_t* connection = Connect();
    if (connection == nullptr)
        return 1;
    const xcb_window_t window = FindWindow(connection, options.namePart);
    const xcb_keycode_t key = KeycodeOf(connection, static_cast<xcb_keysym_t>(options.key));
    if (window == 0 || key == 0) {
        std::fprintf(stderr, "key_to_sound: no window named like %s, or no key for %c\n", options.namePart.c_str(),
                     options.key);
        return 1;
    }
    Focus(connection, window);

    PulseRecorder recorder;
    std::string error;
    if (!recorder.Start(options.source, options.fragment, &error)) {
        std::fprintf(stderr, "key_to_sound: %s\n", error.c_str());
        return 1;
    }
    for (int i = 0; i < 200 && !recorder.Dated(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!recorder.Dated()) {
        std::fprintf(stderr, "key_to_sound: the server gives no timing for %s\n", options.source.c_str());
        return 1;
    }

    const std::vector<Press> plan = Plan(options);
    std::vector<double> pressed;
    const auto start = Clock::now();
    for (const Press& press : plan) {
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(press.at)));
        pressed.push_back(SteadySeconds());
        PressKey(connection, key, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(options.holdMs));
        PressKey(connection, key, false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const Recording recording = recorder.Stop();

    std::vector<double> warm, rested;
    int soundBefore = 0, nothing = 0;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        double ms = 0;
        const Heard heard = Delay(recording, pressed[i], options.threshold, &ms);
        if (!plan[i].counted)
            continue;
        soundBefore += heard == Heard::SoundBefore;
        nothing += heard == Heard::Nothing;
        if (heard != Heard::Note)
            continue;
        (plan[i].rested ? rested : warm).push_back(ms);
        std::printf("%s %.3f\n", plan[i].rested ? "rested" : "warm", ms);
    }
    std::printf("warm: %s\n", Spread(warm, "notes").c_str());
    if (options.rested > 0)
        std::printf("rested: %s\n", Spread(rested, "notes").c_str());
    if (soundBefore + nothing > 0)
        std::printf("not counted: %d with sound before the press, %d with no sound after it\n", soundBefore, nothing);
    return warm.empty() && rested.empty() ? 1 : 0;
}
