#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fluidsynth.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

#include "core/midi/midi_message.h"
#include "ports/audio_library_quiet.h"
#include "ports/synth/fluid_synth_output.h"
#include "ports/synth/soundfont_location.h"
#include "ports/synth/synth_thread.h"
#include "tests/ports/offline_sink.h"
#include "tests/scratch_dir.h"
#include "tests/ports/sound_server.h"

// Calls into FluidSynth's API, which takes the synthesizer's lock, are
// counted when they come from the watched thread: the sender's and the
// renderer's. These definitions stand in front of the library's.
namespace {
std::atomic<std::thread::id> watchedThread;
std::atomic<int> callsFromWatchedThread{0};

template <typename Function>
Function Real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void CountCall()
{
    if (std::this_thread::get_id() == watchedThread.load())
        ++callsFromWatchedThread;
}
}  // namespace

#define KLAVION_COUNTED(Result, name, parameters, arguments)      \
    extern "C" Result name parameters                             \
    {                                                             \
        CountCall();                                              \
        static const auto real = Real<Result(*) parameters>(#name); \
        return real arguments;                                    \
    }
KLAVION_COUNTED(int, fluid_synth_noteon, (fluid_synth_t * s, int c, int k, int v), (s, c, k, v))
KLAVION_COUNTED(int, fluid_synth_noteoff, (fluid_synth_t * s, int c, int k), (s, c, k))
KLAVION_COUNTED(int, fluid_synth_cc, (fluid_synth_t * s, int c, int n, int v), (s, c, n, v))
KLAVION_COUNTED(int, fluid_synth_program_change, (fluid_synth_t * s, int c, int p), (s, c, p))
KLAVION_COUNTED(int, fluid_synth_get_program, (fluid_synth_t * s, int c, int* f, int* b, int* p), (s, c, f, b, p))
KLAVION_COUNTED(int, fluid_synth_get_active_voice_count, (fluid_synth_t * s), (s))
KLAVION_COUNTED(int, fluid_synth_all_notes_off, (fluid_synth_t * s, int c), (s, c))
#undef KLAVION_COUNTED

namespace klavion::test {
namespace {

// Watches the current thread's calls into FluidSynth's locking API.
class CallWatch {
public:
    CallWatch()
    {
        callsFromWatchedThread = 0;
        watchedThread = std::this_thread::get_id();
    }
    ~CallWatch() { watchedThread = std::thread::id(); }
    int Calls() const { return callsFromWatchedThread; }
};

using ports::FluidSynthOutput;
using ports::SynthThread;
using Stage = SynthThread::Stage;

// A synthesizer rendered by the test (offline_sink.h), and the messages it
// is sent.
struct Synth {
    explicit Synth(const std::string& soundFont)
    {
        ports::QuietAudioLibraries();  // as the program does
        std::string error;
        thread = SynthThread::Start({soundFont, audio.Opener()}, &error);
        EXPECT_TRUE(thread) << error;
    }
    ~Synth()
    {
        if (thread)
            thread->Stop();
    }
    void Send(int status, int data1, int data2)
    {
        thread->Send({static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(data1),
                      static_cast<std::uint8_t>(data2), midi::Now()});
    }
    SynthThread* operator->() const { return thread.get(); }
    explicit operator bool() const { return thread != nullptr; }

    OfflineAudio audio;
    std::shared_ptr<SynthThread> thread;
};

// Lowest lag whose autocorrelation comes close to the best one: the period,
// not one of its multiples.
double EstimatePitch(const std::vector<float>& samples, int sampleRate)
{
    const int minLag = sampleRate / 1000, maxLag = sampleRate / 80;
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        for (std::size_t i = 0; i + lag < samples.size(); ++i)
            r[lag] += samples[i] * samples[i + lag];
        best = std::max(best, r[lag]);
    }
    for (int lag = minLag + 1; lag < maxLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            return static_cast<double>(sampleRate) / lag;
    }
    return 0;
}

std::vector<float> Render(const Synth& synth, double seconds)
{
    return synth.audio.Render(seconds);
}

constexpr double Period = 256.0 / OfflineAudio::SampleRate;

double Peak(const std::vector<float>& samples)
{
    double peak = 0;
    for (float s : samples)
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

// The two ways in: the window sends on its thread, and the MIDI input's
// thread passes on through a lane of its own, what it passes playing beside
// what the window sends, neither waiting for the other.
struct Lane {
    const char* name;
    int channel;
    void (*play)(Synth& synth, int status, int data1, int data2);
};

void PrintTo(const Lane& lane, std::ostream* os) { *os << lane.name; }

class BuiltInSynthLane : public ::testing::TestWithParam<Lane> {};

// Program 80 at middle C, then released by velocity 0; the program change
// is sent before the soundfont has finished loading, and must still count.
TEST_P(BuiltInSynthLane, SoundsProgram80AtMiddleC)
{
    const Lane& lane = GetParam();
    std::string error;
    const std::string soundFont = ports::FindSoundFont({}, &error);
    ASSERT_FALSE(soundFont.empty()) << error;
    Synth synth(soundFont);
    ASSERT_TRUE(synth);
    const auto play = [&](int status, int data1, int data2) {
        lane.play(synth, status | lane.channel, data1, data2);
        ASSERT_TRUE(synth->WaitUntilSettled());
    };

    ASSERT_NO_FATAL_FAILURE(play(midi::ProgramChange, 80, 0));
    EXPECT_EQ(synth->ProgramOf(lane.channel), 80);

    ASSERT_NO_FATAL_FAILURE(play(midi::NoteOn, 60, 100));
    Render(synth, 0.1);  // past the attack
    const std::vector<float> held = Render(synth, 0.3);
    EXPECT_GT(Peak(held), 0.01);
    EXPECT_NEAR(EstimatePitch(held, OfflineAudio::SampleRate), 261.6, 261.6 * 0.02);

    ASSERT_NO_FATAL_FAILURE(play(midi::NoteOn, 60, 0));
    Render(synth, 1.0);
    EXPECT_LT(Peak(Render(synth, 0.2)), 0.001);
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, BuiltInSynthLane,
    ::testing::Values(Lane{"window", 0, [](Synth& synth, int status, int data1, int data2) {
                               synth.Send(status, data1, data2);
                           }},
                      Lane{"input", 2, [](Synth& synth, int status, int data1, int data2) {
                               std::thread([&] {
                                   synth->PassOn({static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(data1),
                                                  static_cast<std::uint8_t>(data2), midi::Now()});
                               }).join();
                               // Whatever the window sends after it is taken no sooner.
                               synth.Send(midi::ControlChange, midi::PanController, 64);
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuiltInSynth, StopsRenderingInSilenceAndWakesWithinOnePeriod)
{
    std::string error;
    Synth synth(ports::FindSoundFont({}, &error));
    ASSERT_TRUE(synth && synth->WaitUntilSettled()) << error;
    synth.Send(midi::NoteOn, 60, 100);
    synth->WaitUntilSettled();
    Render(synth, 0.2);
    synth.Send(midi::NoteOn, 60, 0);
    synth->WaitUntilSettled();
    EXPECT_FALSE(synth->Resting());
    int periods = 0;
    for (; periods < 10 * 48000 / 256 && !synth->Resting(); ++periods)
        Render(synth, Period);
    ASSERT_TRUE(synth->Resting()) << "still rendering ten seconds after the last note";
    EXPECT_GE(periods * 256, 3 * 48000) << "the reverb tail is cut short";

    synth.Send(midi::NoteOn, 64, 100);
    synth->WaitUntilSettled();
    EXPECT_FALSE(synth->Resting());
    EXPECT_GT(Peak(Render(synth, Period)), 0.001) << "the first period after waking sounds";
}

TEST(BuiltInSynth, ABrokenSoundFontLeavesItSilentWithOneLine)
{
    const ScratchDir dir;
    std::string error;
    const std::string good = ports::FindSoundFont({}, &error);
    std::vector<char> head(4096);
    std::ifstream(good, std::ios::binary).read(head.data(), head.size());
    std::vector<char> noise(65536);
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random());

    const std::vector<std::pair<const char*, std::vector<char>>> files = {
        {"empty.sf2", {}}, {"truncated.sf2", head}, {"noise.sf2", noise}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
        testing::internal::CaptureStderr();
        Synth synth(path);
        ASSERT_TRUE(synth);
        EXPECT_FALSE(synth->WaitUntilSettled());
        EXPECT_EQ(synth->CurrentStage(), Stage::Silent);
        synth.Send(midi::NoteOn, 60, 100);
        EXPECT_LT(Peak(Render(synth, 0.1)), 1e-4);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST(BuiltInSynth, StartsOnceReleasedOrWhenTheHoldRunsOut)
{
    std::string error;
    const std::string soundFont = ports::FindSoundFont({}, &error);
    ASSERT_FALSE(soundFont.empty()) << error;

    FluidSynthOutput::HoldBackStart(std::chrono::minutes(1));
    Synth held(soundFont);
    ASSERT_TRUE(held);
    held.Send(midi::ProgramChange, 5, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(held->CurrentStage(), Stage::Starting);
    FluidSynthOutput::ReleaseStart();
    ASSERT_TRUE(held->WaitUntilSettled());
    EXPECT_EQ(held->ProgramOf(0), 5) << "the message sent while held counts";

    FluidSynthOutput::HoldBackStart(std::chrono::milliseconds(20));
    Synth timedOut(soundFont);
    EXPECT_TRUE(timedOut->WaitUntilSettled()) << "starts without a release once the hold has run out";
}

// The largest soundfont installed: loading it takes long enough to be caught
// in the act.
std::string LargestSoundFont()
{
    std::string largest;
    std::uintmax_t size = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/share/sounds/sf2", ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".sf2" && entry.file_size(ec) > size) {
            size = entry.file_size(ec);
            largest = entry.path();
        }
    }
    return largest;
}

std::unique_ptr<Synth> WhileLoading(const std::string& soundFont)
{
    auto synth = std::make_unique<Synth>(soundFont);
    while (*synth && (*synth)->CurrentStage() == Stage::Starting)
        std::this_thread::yield();
    return synth;
}

TEST(BuiltInSynth, NeitherTheSenderNorRenderingWaitsForTheSoundFontToLoad)
{
    const std::string soundFont = LargestSoundFont();
    if (soundFont.empty())
        GTEST_SKIP() << "no soundfont in /usr/share/sounds/sf2";
    const auto loading = WhileLoading(soundFont);
    Synth& synth = *loading;
    ASSERT_EQ(synth->CurrentStage(), Stage::Loading);

    const CallWatch watch;
    synth.Send(midi::ProgramChange + 3, 40, 0);
    synth.Send(midi::ControlChange + 3, midi::PanController, 0);
    synth.Send(midi::NoteOn + 3, 69, 100);
    Render(synth, Period);
    // The load holds FluidSynth's lock: any call would have waited for it.
    EXPECT_EQ(watch.Calls(), 0);

    ASSERT_TRUE(synth->WaitUntilSettled());
    EXPECT_EQ(synth->ProgramOf(3), 40) << "the program change sent during the load counts";
    const std::vector<float> left = Render(synth, 0.3);
    EXPECT_GT(Peak(left), 0.01) << "the note sent during the load sounds";
}

TEST(BuiltInSynth, RunningThroughAllInstrumentsWhileANoteSoundsWaitsForNothing)
{
    const std::string soundFont = LargestSoundFont();
    if (soundFont.empty())
        GTEST_SKIP() << "no soundfont in /usr/share/sounds/sf2";
    const auto loaded = WhileLoading(soundFont);
    Synth& synth = *loaded;
    ASSERT_TRUE(synth->WaitUntilSettled());
    synth.Send(midi::NoteOn, 60, 100);
    synth->WaitUntilSettled();
    Render(synth, 0.1);

    const CallWatch watch;
    for (int program = 0; program < 128; ++program)
        synth.Send(midi::ProgramChange, static_cast<std::uint8_t>(program), 0);
    // Each change reads its instrument's samples under FluidSynth's lock;
    // neither the sender nor rendering takes that lock, and the note sounds
    // on meanwhile.
    EXPECT_GT(Peak(Render(synth, 0.05)), 0.001);
    EXPECT_EQ(watch.Calls(), 0);

    ASSERT_TRUE(synth->WaitUntilSettled());
    EXPECT_EQ(synth->ProgramOf(0), 127);
    synth.Send(midi::NoteOn, 64, 100);
    synth->WaitUntilSettled();
    EXPECT_GT(Peak(Render(synth, 0.3)), 0.01) << "the last instrument sounds";
}

// Waits (a few seconds at most) until no abandoned start-up is left.
bool AbandonedStartUpsEnd()
{
    for (int i = 0; i < 1000 && SynthThread::AbandonedStartUps() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return SynthThread::AbandonedStartUps() == 0;
}

// Dropping a synthesizer (a menu switch, the exit) never waits for a stage of
// its start-up: its thread is left to end by itself, which it does as soon
// as the stage it is in is over.
TEST(BuiltInSynth, DroppingItDuringItsStartUpWaitsForNoStage)
{
    std::string error;
    FluidSynthOutput::HoldBackStart(std::chrono::minutes(1));
    auto held = std::make_unique<Synth>(ports::FindSoundFont({}, &error));
    ASSERT_TRUE(*held);
    held->Send(midi::NoteOn, 60, 100);
    held.reset();
    EXPECT_TRUE(AbandonedStartUpsEnd()) << "the held start-up did not end once dropped";
    FluidSynthOutput::ReleaseStart();

    const std::string soundFont = LargestSoundFont();
    if (soundFont.empty())
        GTEST_SKIP() << "no soundfont in /usr/share/sounds/sf2";
    auto loading = WhileLoading(soundFont);
    ASSERT_EQ((*loading)->CurrentStage(), Stage::Loading);
    loading.reset();
    EXPECT_EQ(SynthThread::AbandonedStartUps(), 1) << "the load was waited for";
    EXPECT_TRUE(AbandonedStartUpsEnd()) << "the loading thread did not end";
}

// Messages that do not fit the queue are dropped and an all-notes-off takes
// their place, in order: a note sent after it sounds on.
TEST(BuiltInSynth, AnOverflowEndsTheNotesBeforeItNotAfter)
{
    std::string error;
    FluidSynthOutput::HoldBackStart(std::chrono::minutes(1));
    Synth synth(ports::FindSoundFont({}, &error));
    ASSERT_TRUE(synth);
    synth.Send(midi::NoteOn, 48, 100);  // its release will be lost
    for (int i = 0; i < 5000; ++i)
        synth.Send(midi::ProgramChange + 1, 19, 0);  // a church organ, which sounds while held
    synth.Send(midi::NoteOn, 48, 0);
    FluidSynthOutput::ReleaseStart();
    ASSERT_TRUE(synth->WaitUntilSettled());
    synth.Send(midi::NoteOn + 1, 60, 100);
    ASSERT_TRUE(synth->WaitUntilSettled());
    Render(synth, 1.5);
    EXPECT_GT(Peak(Render(synth, 0.2)), 0.01) << "the note sent after the overflow was ended";
    synth.Send(midi::NoteOn + 1, 60, 0);
    synth->WaitUntilSettled();
    Render(synth, 2.0);
    EXPECT_LT(Peak(Render(synth, 0.2)), 0.001) << "the note whose release was lost still sounds";
}

// What the window shows as the reason for silence follows the sound server:
// gone while it is away, and nothing once it is back.
TEST(BuiltInSynth, SaysWhileTheSoundServerIsAway)
{
    SoundServer server;
    if (!server.Running())
        GTEST_SKIP() << "no PulseAudio server to start (the pulseaudio package)";
    std::string error;
    FluidSynthOutput::ReleaseStart();
    const std::shared_ptr<SynthThread> synth = SynthThread::Start({ports::FindSoundFont({}, &error), nullptr}, &error);
    ASSERT_TRUE(synth && synth->WaitUntilSettled()) << error;
    const auto within = [](auto done) {
        for (int i = 0; i < 1000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    };
    testing::internal::CaptureStderr();
    server.Kill();
    EXPECT_TRUE(within([&] { return synth->Trouble() == "the sound server has gone"; })) << synth->Trouble();
    synth->Send({midi::NoteOn, 60, 100, midi::Now()});
    synth->Send({midi::NoteOn, 60, 0, midi::Now()});
    server.Start();
    EXPECT_TRUE(within([&] { return synth->Trouble().empty(); })) << synth->Trouble();
    synth->Stop();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "klavion: the sound server has gone; the sound returns when it is back\n"
                    "klavion: the sound server is back\n");
}

}  // namespace
}  // namespace klavion::test
