/*
 * Checks the FluidSynth output by rendering audio into memory and measuring it: the peak tells
 * sound from silence, autocorrelation tells the pitch. Rendering carries on from one call to the
 * next, so a test renders and discards a stretch to get past an attack or a release. Loading runs
 * on after Create, so notes are sent only once WaitUntilLoaded has returned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <vector>

#include "midi/midi_message.h"
#include "outputs/fluid_synth_output.h"
#include "outputs/soundfont_location.h"
#include "tests/scratch_dir.h"

namespace klavion::test {
namespace {

using outputs::FluidSynthOutput;

// Lowest lag whose autocorrelation comes close to the best one: the period,
// not one of its multiples.
double EstimatePitch(const std::vector<float>& samples, int sampleRate)
{
    // Searches from 1000 Hz down to 80 Hz: at 48000 samples a second, lags 48 to 600.
    const int minLag = sampleRate / 1000, maxLag = sampleRate / 80;
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        for (std::size_t i = 0; i + lag < samples.size(); ++i)
            r[lag] += samples[i] * samples[i + lag];
        best = std::max(best, r[lag]);
    }
    // Both ends are left out because a peak is compared with its two neighbours. For middle C at
    // 48000 the period is about 183.5 samples, so lag 183 or 184 gives 262.3 or 260.9 Hz.
    for (int lag = minLag + 1; lag < maxLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            return static_cast<double>(sampleRate) / lag;
    }
    return 0;
}

// Advances the synth by this much audio and returns the left channel only.
std::vector<float> Render(FluidSynthOutput& synth, double seconds)
{
    const int frames = static_cast<int>(seconds * synth.SampleRate());
    std::vector<float> left(frames), right(frames);
    synth.Render(left.data(), right.data(), frames);
    return left;
}

double Peak(const std::vector<float>& samples)
{
    double peak = 0;
    for (float s : samples)
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

TEST(BuiltInSynth, SoundsProgram80AtMiddleC)
{
    std::string error;
    const std::string soundFont = outputs::FindSoundFont({}, &error);
    ASSERT_FALSE(soundFont.empty()) << error;
    auto synth = FluidSynthOutput::Create({soundFont, false}, &error);
    ASSERT_TRUE(synth) << error;

    // Sent before the soundfont has finished loading: it must still count.
    synth->Send(midi::ProgramChange, 80, 0);
    ASSERT_TRUE(synth->WaitUntilLoaded());
    EXPECT_EQ(synth->ProgramOf(0), 80);

    synth->Send(midi::NoteOn, 60, 100);
    Render(*synth, 0.1);  // past the attack
    const std::vector<float> held = Render(*synth, 0.3);
    EXPECT_GT(Peak(held), 0.01);
    // 2% is about 5.2 Hz, while the next semitone up is some 15.6 Hz away.
    EXPECT_NEAR(EstimatePitch(held, synth->SampleRate()), 261.6, 261.6 * 0.02);

    synth->Send(midi::NoteOn, 60, 0);  // velocity 0 releases
    Render(*synth, 1.0);
    EXPECT_LT(Peak(Render(*synth, 0.2)), 0.001);
}

TEST(BuiltInSynth, StopsRenderingInSilenceAndWakesWithinOnePeriod)
{
    std::string error;
    auto synth = FluidSynthOutput::Create({outputs::FindSoundFont({}, &error), false}, &error);
    ASSERT_TRUE(synth && synth->WaitUntilLoaded()) << error;
    synth->Send(midi::NoteOn, 60, 100);
    Render(*synth, 0.2);
    synth->Send(midi::NoteOn, 60, 0);
    EXPECT_FALSE(synth->Asleep());
    int periods = 0;
    // At most 1875 periods of 256 frames, ten seconds at 48000; the loop stops early once the
    // synth is asleep.
    for (; periods < 10 * 48000 / 256 && !synth->Asleep(); ++periods)
        Render(*synth, 256.0 / synth->SampleRate());
    ASSERT_TRUE(synth->Asleep()) << "still rendering ten seconds after the last note";
    // Three seconds are 144000 frames, so sleep may come after 563 periods at the earliest.
    EXPECT_GE(periods * 256, 3 * 48000) << "the reverb tail is cut short";

    synth->Send(midi::NoteOn, 64, 100);
    // Send itself must wake the synth, before anything is rendered.
    EXPECT_FALSE(synth->Asleep());
    EXPECT_GT(Peak(Render(*synth, 256.0 / synth->SampleRate())), 0.001) << "the first period after waking sounds";
}

TEST(BuiltInSynth, ABrokenSoundFontLeavesItSilentWithOneLine)
{
    const ScratchDir dir;
    std::string error;
    const std::string good = outputs::FindSoundFont({}, &error);
    std::vector<char> head(4096);
    // The start of a real soundfont, so the data begins properly and then breaks off.
    std::ifstream(good, std::ios::binary).read(head.data(), head.size());
    std::vector<char> noise(65536);
    // A fixed seed keeps the noise the same on every run.
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random());

    const std::vector<std::pair<const char*, std::vector<char>>> files = {
        {"empty.sf2", {}}, {"truncated.sf2", head}, {"noise.sf2", noise}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
        // Capture starts before Create, so a complaint made while loading is counted too.
        testing::internal::CaptureStderr();
        auto synth = FluidSynthOutput::Create({path, false}, &error);
        // Create succeeds even for a broken file; the failure shows in WaitUntilLoaded.
        ASSERT_TRUE(synth);
        EXPECT_FALSE(synth->WaitUntilLoaded());
        synth->Send(midi::NoteOn, 60, 100);
        EXPECT_LT(Peak(Render(*synth, 0.1)), 1e-4);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

}  // namespace
}  // namespace klavion::test
