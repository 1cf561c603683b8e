#include "app/input_selection.h"

#include "core/report/report.h"

namespace klavion::app {

namespace {

constexpr const char* ChosenInWindow = "the window's choice";

}  // namespace

const InputRow& InputSelection::CurrentInput() const
{
    return opened_ != nullptr ? *opened_ : inputs_.Effective(request_.input.value, outputs_.CurrentOutput());
}

struct InputSelection::Opened {
    const InputRow* row = nullptr;
    std::unique_ptr<midi::MidiInput> input;
    std::string trouble;
    std::string notice;
};

// What an open needs, copied from the window's thread's state, so that the
// worker's thread reads nothing the window's thread may change meanwhile.
struct InputSelection::OpenOrder {
    const InputTable* inputs;
    InputRequest request;
    const OutputRow* output;    // the output in effect, a row of its table
    std::string outputTrouble;  // why it cannot sound; empty when it can
    midi::InputThrough* through;
    // The input open now, closed before another opens.
    std::unique_ptr<midi::MidiInput> before;
    const InputRow* beforeRow;
    std::string beforeTrouble, beforeNotice;
    bool onlyAnother;  // keep `before` when it is the input still meant
};

void InputSelection::Open()
{
    if (opening_) {
        openAgain_ = true;
        againOnlyAnother_ = false;
        return;
    }
    StartOpen(false);
}

void InputSelection::FollowOutput()
{
    if (!request_.input.value.empty())
        return;
    if (opening_) {
        openAgain_ = true;
        return;
    }
    // The same input stays open, and what it sounds goes on sounding.
    if (opened_ != nullptr)
        StartOpen(true);
}

void InputSelection::StartOpen(bool onlyAnother)
{
    opening_ = true;
    openAgain_ = false;
    againOnlyAnother_ = true;
    auto order = std::make_shared<OpenOrder>(OpenOrder{&inputs_, request_, &outputs_.CurrentOutput(),
                                                       outputs_.Trouble(), &through_, std::move(input_), opened_,
                                                       std::move(openTrouble_), std::move(openNotice_), onlyAnother});
    opened_ = nullptr;
    openTrouble_.clear();
    openNotice_.clear();
    worker_.Run([this, order]() -> Worker::Result {
        auto opened = std::make_shared<Opened>();
        OpenOnWorker(*order, *opened);
        return [this, opened] { Install(std::move(*opened)); };
    });
}

void InputSelection::Install(Opened opened)
{
    opening_ = false;
    opened_ = opened.row;
    input_ = std::move(opened.input);
    openTrouble_ = std::move(opened.trouble);
    openNotice_ = std::move(opened.notice);
    if (openAgain_)
        StartOpen(againOnlyAnother_);
}

// The worker's thread. As the output's: one that cannot be opened is
// reported in one line and leaves the program without input; one that
// opened but not as asked says so. An input nobody named, which only follows
// the output and connects from nowhere asked, fails quietly (the output has
// said why its system is not there); the menu still says it.
void InputSelection::OpenOnWorker(OpenOrder& order, Opened& opened)
{
    const InputTable& inputs = *order.inputs;
    const Choice& wanted = order.request.input;
    const InputRow& row = inputs.Effective(wanted.value, *order.output);
    if (order.onlyAnother && &row == order.beforeRow) {
        opened = {order.beforeRow, std::move(order.before), std::move(order.beforeTrouble),
                  std::move(order.beforeNotice)};
        return;
    }
    // Dropping the input ends its thread and what it left sounding.
    order.before.reset();
    if (!wanted.value.empty() && inputs.Find(wanted.value) == nullptr)
        report::Line("unknown " + wanted.source + " \"" + wanted.value + "\" (valid: " + inputs.Names() + "); using " +
               row.name);
    opened.row = &row;
    // An input nobody named that follows an output of its own system which
    // could not open would only wait for the same absent server again.
    if (wanted.value.empty() && row.name == std::string_view(order.output->name) && !order.outputTrouble.empty()) {
        opened.trouble = order.outputTrouble;
        return;
    }
    std::string error;
    opened.input = row.open(order.request, *order.through, &error);
    (opened.input ? opened.notice : opened.trouble) = error;
    // A source someone named (a remembered device, say) is as good as a
    // named input.
    if (!opened.input && (!wanted.value.empty() || !order.request.from.value.empty()))
        report::Line(error + "; running without MIDI input");
    else if (opened.input && !error.empty())
        report::Line(error);
}

void InputSelection::Close()
{
    // Dropping the input ends its thread and what it left sounding.
    input_.reset();
    opened_ = nullptr;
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
    if (opening_)
        return {};
    if (input_) {
        const std::string trouble = input_->Trouble();
        return trouble.empty() ? openNotice_ : "No MIDI input: " + trouble;
    }
    return openTrouble_.empty() ? "" : "No MIDI input: " + openTrouble_;
}

}  // namespace klavion::app
