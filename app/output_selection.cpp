#include "app/output_selection.h"

#include "app/report.h"

namespace klavion::app {

namespace {

constexpr const char* ChosenInWindow = "the window's choice";

}  // namespace

midi::MidiOutPort::OutputFactory OutputSelection::Factory()
{
    return [this] { return Open(); };
}

// One that cannot be opened is reported in one line and gives null, which
// leaves the program running silently; an unknown name is reported and the
// default opened instead; one that opened but not as asked says so.
std::unique_ptr<midi::MidiOutput> OutputSelection::Open()
{
    const Choice& wanted = request_.output;
    if (!wanted.value.empty() && outputs_.Find(wanted.value) == nullptr)
        Report("unknown " + wanted.source + " \"" + wanted.value + "\" (valid: " + outputs_.Names() + "); using " +
               outputs_.Default().name);
    std::string error;
    auto opened = CurrentOutput().open(request_, &error);
    openTrouble_ = opened ? "" : error;
    openNotice_ = opened ? error : "";
    if (!opened)
        Report(error + "; running without sound");
    else if (!error.empty())
        Report(error);
    return opened;
}

bool OutputSelection::ChooseOutput(const std::string& output)
{
    OutputRequest request = request_;
    if (output != CurrentOutput().name)
        request.connect = {};
    request.output = {output, ChosenInWindow};
    return Apply(request);
}

bool OutputSelection::ChooseDestination(const std::string& destination)
{
    OutputRequest request = request_;
    request.output = {CurrentOutput().name, ChosenInWindow};
    request.connect = {destination, ChosenInWindow};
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
    return settings_.Remember(outputs_, request_);
}

std::string OutputSelection::Trouble() const
{
    if (engine_ == nullptr)
        return {};
    // An output that opened can still fail to sound (its sound device gone).
    return engine_->port.IsOpen() ? engine_->port.OutputTrouble() : openTrouble_;
}

std::string OutputSelection::StatusLine() const
{
    const std::string trouble = Trouble();
    if (!trouble.empty())
        return "No sound: " + trouble;
    if (engine_ == nullptr || !engine_->port.IsOpen())
        return "";
    // What became of the output since it opened is the newer news.
    const std::string notice = engine_->port.OutputNotice();
    return notice.empty() ? openNotice_ : notice;
}

}  // namespace klavion::app
