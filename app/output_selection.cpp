#include "app/output_selection.h"

namespace klavion::app {

namespace {

constexpr const char* ChosenInWindow = "the window's choice";

}  // namespace

midi::MidiOutPort::OutputFactory OutputSelection::Factory()
{
    return [this] { return open_(request_, &openTrouble_); };
}

bool OutputSelection::ChooseOutput(const std::string& output)
{
    OutputRequest request = request_;
    if (output != CurrentOutput().name)
        request.connect = {};
    request.output = {output, ChosenInWindow};
    return Apply(request);
}

bool OutputSelection::ChooseDestination(const std::string& port)
{
    OutputRequest request = request_;
    request.output = {CurrentOutput().name, ChosenInWindow};
    request.connect = {port, ChosenInWindow};
    return Apply(request);
}

bool OutputSelection::ChooseSoundFont(const std::string& file)
{
    OutputRequest request = request_;
    request.output = {CurrentOutput().name, ChosenInWindow};
    request.soundFont = {file, ChosenInWindow};
    return Apply(request);
}

bool OutputSelection::Apply(OutputRequest request)
{
    request_ = std::move(request);
    if (engine_ != nullptr)
        engine_->SwitchOutput(Factory());
    // The store says why on stderr when it cannot.
    return settings_.Remember(request_);
}

std::string OutputSelection::Trouble() const
{
    if (engine_ == nullptr)
        return {};
    return engine_->port.IsOpen() ? engine_->port.OutputTrouble() : openTrouble_;
}

std::string OutputSelection::NoSoundLine() const
{
    const std::string trouble = Trouble();
    return trouble.empty() ? trouble : "No sound: " + trouble;
}

}  // namespace klavion::app
