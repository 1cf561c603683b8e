/*
 * Keeps the request that describes the MIDI output and changes it by the window's choices. Each
 * choice edits a copy and gives it to Apply, which makes it current, switches an attached engine
 * over and stores it.
 */
#include "mainwindow/output_selection.h"

#include "mainwindow/remembered_output.h"

namespace klavion::mainwindow {

namespace {

constexpr const char* ChosenInWindow = "the window's choice";

}  // namespace

midi::MidiOutPort::OutputFactory OutputSelection::Factory()
{
    // The request is read when the factory runs, not when it is made. The function holds this
    // object's address, so it must not be called after the object is gone.
    return [this] { return outputs::OpenChosenOutput(request_, &openTrouble_); };
}

std::string OutputSelection::CurrentOutput() const
{
    const std::string& name = request_.output.value;
    return outputs::IsOutputName(name) ? name : "synth";
}

bool OutputSelection::ChooseOutput(const std::string& output)
{
    outputs::OutputRequest request = request_;
    // Compared with the output in effect: an unknown name counts as "synth", so choosing "synth"
    // then keeps the destination.
    if (output != CurrentOutput())
        request.connect = {};
    request.output = {output, ChosenInWindow};
    return Apply(request);
}

bool OutputSelection::ChooseDestination(const std::string& port)
{
    outputs::OutputRequest request = request_;
    request.output = {CurrentOutput(), ChosenInWindow};
    request.connect = {port, ChosenInWindow};
    return Apply(request);
}

bool OutputSelection::ChooseSoundFont(const std::string& file)
{
    outputs::OutputRequest request = request_;
    request.output = {CurrentOutput(), ChosenInWindow};
    request.soundFont = {file, ChosenInWindow};
    return Apply(request);
}

bool OutputSelection::Apply(outputs::OutputRequest request)
{
    // Must come before the switch, since the factory opens whatever request_ holds.
    request_ = std::move(request);
    if (engine_ != nullptr)
        engine_->SwitchOutput(Factory());
    // The store says why on stderr when it cannot.
    return Remember(request_, settings_);
}

std::string OutputSelection::Trouble() const
{
    if (engine_ == nullptr)
        return {};
    // A port that did not open cannot report for itself, so the reason noted by the factory is
    // used.
    return engine_->port.IsOpen() ? engine_->port.OutputTrouble() : openTrouble_;
}

}  // namespace klavion::mainwindow
