#include "app/input_selection.h"

#include "app/report.h"

namespace klavion::app {

namespace {

constexpr const char* ChosenInWindow = "the window's choice";

}  // namespace

const InputRow& InputSelection::CurrentInput() const
{
    return opened_ != nullptr ? *opened_ : inputs_.Effective(request_.input.value, outputs_.CurrentOutput());
}

// As the output's: one that cannot be opened is reported in one line and
// leaves the program without input; one that opened but not as asked says
// so. An input nobody named, which only follows the output and connects
// from nowhere asked, fails quietly (the output has said why its system is
// not there); the menu still says it.
void InputSelection::Open()
{
    Close();
    const Choice& wanted = request_.input;
    if (!wanted.value.empty() && inputs_.Find(wanted.value) == nullptr)
        Report("unknown " + wanted.source + " \"" + wanted.value + "\" (valid: " + inputs_.Names() + "); using " +
               inputs_.Effective("", outputs_.CurrentOutput()).name);
    const InputRow& row = inputs_.Effective(wanted.value, outputs_.CurrentOutput());
    opened_ = &row;
    // An input nobody named that follows an output of its own system which
    // could not open would only wait for the same absent server again.
    if (wanted.value.empty() && row.name == std::string_view(outputs_.CurrentOutput().name) &&
        !outputs_.Trouble().empty()) {
        openTrouble_ = outputs_.Trouble();
        openNotice_.clear();
        return;
    }
    std::string error;
    input_ = row.open(request_, through_, &error);
    openTrouble_ = input_ ? "" : error;
    openNotice_ = input_ ? error : "";
    // A source someone named (a remembered device, say) is as good as a
    // named input.
    if (!input_ && (!wanted.value.empty() || !request_.from.value.empty()))
        Report(error + "; running without MIDI input");
    else if (input_ && !error.empty())
        Report(error);
}

void InputSelection::Close()
{
    // Dropping the input ends its thread and what it left sounding.
    input_.reset();
    opened_ = nullptr;
}

void InputSelection::FollowOutput()
{
    if (opened_ == nullptr || !request_.input.value.empty())
        return;
    // The same input stays open, and what it sounds goes on sounding.
    if (&inputs_.Effective("", outputs_.CurrentOutput()) != opened_)
        Open();
}

bool InputSelection::ChooseInput(const std::string& input)
{
    InputRequest request = request_;
    if (input != CurrentInput().name)
        request.from = {};
    request.input = {input, ChosenInWindow};
    return Apply(request);
}

bool InputSelection::ChooseSource(const std::string& source)
{
    InputRequest request = request_;
    request.input = {CurrentInput().name, ChosenInWindow};
    request.from = {source, ChosenInWindow};
    return Apply(request);
}

bool InputSelection::Apply(InputRequest request)
{
    request_ = std::move(request);
    Open();
    // The store says why on stderr when it cannot.
    return settings_.RememberInput(inputs_, request_);
}

std::string InputSelection::StatusLine() const
{
    if (input_) {
        const std::string trouble = input_->Trouble();
        return trouble.empty() ? openNotice_ : "No MIDI input: " + trouble;
    }
    return openTrouble_.empty() ? "" : "No MIDI input: " + openTrouble_;
}

}  // namespace klavion::app
