#include "mainwindow/output_selection.h"

#include <cstdio>

#include "mainwindow/remembered_output.h"

namespace klavion::mainwindow {

namespace {

constexpr const char* ChosenInWindow = "the window's choice";

}  // namespace

midi::MidiOutPort::OutputFactory OutputSelection::Factory()
{
    return [this] { return outputs::OpenChosenOutput(request_, &openTrouble_); };
}

std::string OutputSelection::CurrentOutput() const
{
    const std::string& name = request_.output.value;
    return outputs::IsOutputName(name) ? name : "synth";
}

void OutputSelection::ChooseOutput(const std::string& output)
{
    outputs::OutputRequest request = request_;
    if (output != CurrentOutput())
        request.connect = {};
    request.output = {output, ChosenInWindow};
    Apply(request);
}

void OutputSelection::ChooseDestination(const std::string& port)
{
    outputs::OutputRequest request = request_;
    request.output = {CurrentOutput(), ChosenInWindow};
    request.connect = {port, ChosenInWindow};
    Apply(request);
}

void OutputSelection::ChooseSoundFont(const std::string& file)
{
    outputs::OutputRequest request = request_;
    request.output = {CurrentOutput(), ChosenInWindow};
    request.soundFont = {file, ChosenInWindow};
    Apply(request);
}

void OutputSelection::Apply(outputs::OutputRequest request)
{
    request_ = std::move(request);
    if (engine_ != nullptr)
        engine_->SwitchOutput(Factory());
    if (!Remember(request_, settings_))
        std::fprintf(stderr, "klavion: cannot save the MIDI output choice\n");
}

std::string OutputSelection::Trouble() const
{
    if (engine_ == nullptr)
        return {};
    return engine_->port.IsOpen() ? engine_->port.OutputTrouble() : openTrouble_;
}

}  // namespace klavion::mainwindow
