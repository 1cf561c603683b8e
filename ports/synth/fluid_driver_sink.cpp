/*
 * Plays through an audio driver that FluidSynth provides, while the sound itself comes from the
 * caller's render function. Opening fills a settings object, then creates the driver from it,
 * after which the driver's own thread calls back for each period. The sink owns both objects and
 * must outlive the driver, because the callback reaches the render function through a plain
 * pointer to the sink.
 */
#include "ports/synth/fluid_driver_sink.h"

#include "core/midi/message_time.h"
#include "ports/synth/fluid_library.h"

namespace klavion::ports {

namespace {

class FluidDriverSink final : public AudioSink {
public:
    FluidDriverSink(const FluidLibrary* fluid, RenderPeriod render) : fluid_(fluid), render_(std::move(render)) {}

    // The driver goes first: its thread calls render_ and it was made from these settings, so both
    // must last until it is gone. Either pointer is still null when Open() stopped early.
    ~FluidDriverSink() override
    {
        if (driver_)
            fluid_->delete_fluid_audio_driver(driver_);
        if (settings_)
            fluid_->delete_fluid_settings(settings_);
    }

    bool Open(const char* driver, const AudioFormat& format)
    {
        settings_ = fluid_->new_fluid_settings();
        if (settings_ == nullptr)
            return false;
        // The driver is configured from these values when it is created, so all of them are set
        // before that call.
        fluid_->fluid_settings_setstr(settings_, "audio.driver", driver);
        fluid_->fluid_settings_setnum(settings_, "synth.sample-rate", format.sampleRate);
        fluid_->fluid_settings_setint(settings_, "audio.period-size", format.periodFrames);
        fluid_->fluid_settings_setint(settings_, "audio.periods", format.periods);
        fluid_->fluid_settings_setint(settings_, "audio.jack.autoconnect", 1);
        fluid_->fluid_settings_setstr(settings_, "audio.jack.id", "klavion");
        // Periods may be asked for before this call returns, so render_ is already in place from
        // the constructor. The sink must not move from now on, as the driver keeps its address.
        driver_ = fluid_->new_fluid_audio_driver2(settings_, Period, this);
        return driver_ != nullptr;
    }

private:
    // The driver's thread, with its buffers zeroed. The driver tells no
    // cycle's time: the period starts now.
    static int Period(void* data, int frames, int, float*[], int outCount, float* out[])
    {
        auto* self = static_cast<FluidDriverSink*>(data);
        // With fewer than two channels there is nowhere to put stereo, and the zeroed buffers stay
        // silent. The render function's answer that it rests is ignored, as this sink does not
        // pause.
        if (outCount >= 2)
            self->render_(out[0], out[1], frames, midi::Now());
        return FLUID_OK;
    }

    const FluidLibrary* fluid_;
    RenderPeriod render_;
    fluid_settings_t* settings_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioSink> OpenFluidDriverSink(const char* driver, const AudioFormat& format, RenderPeriod render,
                                               std::string* error)
{
    const FluidLibrary* fluid = OpenFluidLibrary(error);
    if (fluid == nullptr)
        return nullptr;
    auto sink = std::make_unique<FluidDriverSink>(fluid, std::move(render));
    // On failure the sink's destructor frees whatever Open() had already made.
    if (!sink->Open(driver, format)) {
        *error = std::string("FluidSynth's ") + driver + " driver did not open";
        return nullptr;
    }
    return sink;
}

}  // namespace klavion::ports
