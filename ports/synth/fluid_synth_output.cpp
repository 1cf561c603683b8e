/*
 * A thin front for the synthesizer's thread: creating the output starts the thread, sending stamps
 * a message and hands it over, and destroying the output tells the thread to stop. The start hold
 * and the count of abandoned start-ups belong to the process, so they work without an instance.
 */
#include "ports/synth/fluid_synth_output.h"

#include "core/midi/message_time.h"
#include "ports/audio_library_quiet.h"
#include "ports/synth/start_hold.h"
#include "ports/synth/synth_thread.h"

namespace klavion::ports {

FluidSynthOutput::FluidSynthOutput(std::shared_ptr<SynthThread> thread) : thread_(std::move(thread)) {}

FluidSynthOutput::~FluidSynthOutput()
{
    thread_->Stop();
}

int FluidSynthOutput::AbandonedStartUps()
{
    return SynthThread::AbandonedStartUps();
}

void FluidSynthOutput::HoldBackStart(std::chrono::milliseconds longest)
{
    start_hold::Hold(longest);
}

void FluidSynthOutput::ReleaseStart()
{
    start_hold::Release();
}

std::unique_ptr<FluidSynthOutput> FluidSynthOutput::Create(const Options& options, std::string* error)
{
    // This comes before the thread exists, and so before that thread loads FluidSynth and the
    // audio libraries behind it.
    QuietAudioLibraries();
    std::shared_ptr<SynthThread> thread = SynthThread::Start({options.soundFont, nullptr}, error);
    if (!thread)
        return nullptr;
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<FluidSynthOutput>(new FluidSynthOutput(std::move(thread)));
}

void FluidSynthOutput::Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    // The stamp is taken here, on the sender's thread, so time spent in the queue does not alter
    // it.
    thread_->Send({status, data1, data2, midi::MessageStamp()});
}

void FluidSynthOutput::PassOn(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    thread_->PassOn({status, data1, data2, midi::Now()});
}

std::string FluidSynthOutput::Trouble() const
{
    return thread_->Trouble();
}

}  // namespace klavion::ports
