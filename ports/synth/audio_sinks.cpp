/*
 * Opens the synthesizer's sound output by walking a table of audio systems in order of preference
 * until one opens. An environment variable can pin the choice to one row, and then no other row is
 * tried. Each row carries its own period size and count, which are joined with the caller's sample
 * rate into the format its opener gets. The openers share one signature, so the walk needs no
 * special case for any system.
 */
#include "ports/synth/audio_sinks.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/report.h"
#include "ports/synth/fluid_driver_sink.h"
#include "ports/synth/pipewire_stream.h"
#include "ports/synth/pulse_stream.h"

namespace klavion::ports {

namespace {

constexpr const char* Variable = "KLAVION_AUDIO";

// Whether a PulseAudio server answers here, as far as can be told without
// asking it (which could start one): one is named in PULSE_SERVER, or its
// socket is in the session's runtime folder.
bool PulseServerReachable()
{
    if (std::getenv("PULSE_SERVER") != nullptr)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // With an error code, exists() does not throw: a folder that cannot be read counts as no
    // server.
    std::error_code ec;
    return runtime != nullptr && std::filesystem::exists(std::string(runtime) + "/pulse/native", ec);
}

std::unique_ptr<AudioSink> OpenPipeWire(const AudioFormat& format, RenderPeriod render, ServerConnection connection,
                                        std::string* error)
{
    return PipeWireStream::Open(format, std::move(render), std::move(connection), error);
}

std::unique_ptr<AudioSink> OpenPulse(const AudioFormat& format, RenderPeriod render, ServerConnection connection,
                                     std::string* error)
{
    if (!PulseServerReachable()) {
        *error = "no PulseAudio server";
        return nullptr;
    }
    return PulseStream::Open(format, std::move(render), std::move(connection), error);
}

// The connection callback goes unused here and for ALSA: FluidSynth's drivers give no word of a
// server leaving or returning.
std::unique_ptr<AudioSink> OpenJack(const AudioFormat& format, RenderPeriod render, ServerConnection,
                                    std::string* error)
{
    return OpenFluidDriverSink("jack", format, std::move(render), error);
}

std::unique_ptr<AudioSink> OpenAlsa(const AudioFormat& format, RenderPeriod render, ServerConnection,
                                    std::string* error)
{
    return OpenFluidDriverSink("alsa", format, std::move(render), error);
}

// PipeWire's graph runs at the quantum its streams ask for: 128 frames,
// 2.7 ms a cycle. Elsewhere two periods of 256 frames: about 10 ms between a
// key and its sound.
constexpr AudioSinkRow AudioSinks[] = {
    {"pipewire", 128, 2, OpenPipeWire},
    {"pulseaudio", 256, 2, OpenPulse},
    {"jack", 256, 2, OpenJack},
    {"alsa", 256, 2, OpenAlsa},
};

std::string Names()
{
    std::string names;
    for (const AudioSinkRow& row : AudioSinks)
        names += std::string(names.empty() ? "" : ", ") + row.name;
    return names;
}

}  // namespace

std::unique_ptr<AudioSink> OpenAudioSink(int sampleRate, const RenderPeriod& render,
                                         const ServerConnection& connection, std::string* error)
{
    const char* forced = std::getenv(Variable);
    // Openers take both callbacks by value, so each attempt gets fresh copies. A sink that fails
    // may have consumed its own, and the next row still receives working ones.
    const auto open = [&](const AudioSinkRow& row, std::string* why) {
        return row.open({sampleRate, row.periodFrames, row.periods}, render, connection, why);
    };
    // A variable that is set but empty counts as not set.
    if (forced != nullptr && *forced != '\0') {
        for (const AudioSinkRow& row : AudioSinks) {
            if (std::string_view(forced) == row.name) {
                std::string why;
                auto sink = open(row, &why);
                // A named system that fails ends the search, so the user learns why it failed
                // instead of hearing another one. With "pulseaudio" and no server, the error reads
                // "KLAVION_AUDIO=pulseaudio: no PulseAudio server".
                if (!sink)
                    *error = std::string(Variable) + "=" + forced + ": " + why;
                return sink;
            }
        }
        app::Report(std::string(Variable) + ": unknown audio system \"" + forced + "\" (" + Names() +
                    "); trying each");
    }
    for (const AudioSinkRow& row : AudioSinks) {
        // Each row's reason is dropped here, since a failure matters only when every row fails;
        // the caller then gets one general message.
        std::string why;
        if (auto sink = open(row, &why))
            return sink;
    }
    *error = "no sound device available";
    return nullptr;
}

}  // namespace klavion::ports
