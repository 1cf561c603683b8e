#include "app/output_selection.h"

#include "core/report/report.h"

namespace klavion::app {

namespace {

constexpr const char* ChosenInWindow = "the window's choice";

// One that cannot be opened is reported in one line and gives null, which
// leaves the program running silently; an unknown name is reported and the
// default opened instead; one that opened but not as asked says so. Reads
// only what it is given: the worker's thread calls it too.
std::unique_ptr<midi::MidiOutput> OpenOutput(const OutputTable& outputs, const OutputRequest& request,
                                             std::string* trouble, std::string* notice)
{
    const Choice& wanted = request.output;
    if (!wanted.value.empty() && outputs.Find(wanted.value) == nullptr)
        report::Line("unknown " + wanted.source + " \"" + wanted.value + "\" (valid: " + outputs.Names() + "); using " +
               outputs.Default().name);
    std::string error;
    auto opened = outputs.Effective(wanted.value).open(request, &error);
    *trouble = opened ? "" : error;
    *notice = opened ? error : "";
    if (!opened)
        report::Line(error + "; running without sound");
    else if (!error.empty())
        report::Line(error);
    return opened;
}

}  // namespace

struct OutputSelection::Opened {
    std::unique_ptr<midi::MidiOutput> output;
    std::string trouble;
    std::string notice;
};

midi::MidiOutPort::OutputFactory OutputSelection::Factory()
{
    return [this] { return Open(); };
}

std::unique_ptr<midi::MidiOutput> OutputSelection::Open()
{
    return OpenOutput(outputs_, request_, &openTrouble_, &openNotice_);
}

bool OutputSelection::ChooseOutput(const std::string& output)
{
    OutputRequest request = request_;
    if (output != CurrentOutput().name)
        request.connect = {};
    request.output = {output, ChosenInWindow};
    return Apply(request, outputChosen_);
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

bool OutputSelection::Apply(OutputRequest request, Worker::Result switched)
{
    request_ = std::move(request);
    if (switched)
        afterSwitch_.push_back(std::move(switched));
    if (engine_ != nullptr)
        Switch();
    // The store says why on stderr when it cannot.
    return settings_.Remember(outputs_, request_);
}

void OutputSelection::Switch()
{
    if (switching_) {
        switchAgain_ = true;
        return;
    }
    switching_ = true;
    switchAgain_ = false;
    openTrouble_.clear();
    openNotice_.clear();
    // The window's thread lets go of the output; the worker's closes it.
    auto before = std::make_shared<std::unique_ptr<midi::MidiOutput>>(engine_->port.TakeOutput());
    worker_->Run([this, before, outputs = &outputs_, request = request_]() -> Worker::Result {
        // The output before releases what it sounds as it closes.
        before->reset();
        auto opened = std::make_shared<Opened>();
        opened->output = OpenOutput(*outputs, request, &opened->trouble, &opened->notice);
        return [this, opened] { Install(std::move(*opened)); };
    });
}

void OutputSelection::Install(Opened opened)
{
    switching_ = false;
    openTrouble_ = std::move(opened.trouble);
    openNotice_ = std::move(opened.notice);
    engine_->PutOutput(std::move(opened.output));
    if (switchAgain_) {
        Switch();
        return;
    }
    // What runs may choose again.
    std::vector<Worker::Result> after = std::move(afterSwitch_);
    afterSwitch_.clear();
    for (const Worker::Result& each : after)
        each();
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
