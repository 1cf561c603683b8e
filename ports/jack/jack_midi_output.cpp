#include "ports/jack/jack_midi_output.h"

#include <chrono>

#include "core/midi/message_time.h"
#include "ports/jack/port_process.h"
#include "ports/jack/jack_port_list.h"
#include "ports/jack/jack_session.h"

namespace klavion::ports {

namespace {

using jack_bridge::Destination;
using jack_bridge::State;

// How long the probe, a question to the port process, may take: far more
// than a server that answers needs.
constexpr auto LongestQuestion = std::chrono::seconds(2);

class JackMidiOutput final : public midi::MidiOutput {
public:
    explicit JackMidiOutput(std::shared_ptr<JackSession> session) : session_(std::move(session)) {}

    // The port process releases what the port still sounds (an external
    // synthesizer outlives us) before it closes it; so it does when the
    // program ends any other way, its lifeline then closed by the system.
    ~JackMidiOutput() override { session_->Ask(jack_bridge::RequestNoOutput); }

    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        if (Playing())
            session_->Block().queue.Push({status, data1, data2, midi::MessageStamp()});
    }

    // An input of another system's, from its thread; one from the JACK input
    // went out in the port process already.
    void PassOn(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override
    {
        if (Playing())
            session_->Block().passed.Push({status, data1, data2, midi::Now()});
    }

    std::string Trouble() const override { return session_->Trouble(); }
    std::string Notice() const override { return session_->Notice(); }
    // A port process started again under it renews the output.
    void SetRenewed(std::function<void()> renewed) override { session_->SetRenewed(std::move(renewed)); }

private:
    bool Playing() const { return session_->Block().state.load(std::memory_order_acquire) == State::Playing; }

    std::shared_ptr<JackSession> session_;
};

}  // namespace

std::unique_ptr<midi::MidiOutput> OpenJackMidiOutput(const app::Choice& connectTo, std::string* error)
{
    auto session = JackSession::Join("MIDI output", error);
    if (!session)
        return nullptr;
    const std::string request = std::string(jack_bridge::RequestOutput) + " " + connectTo.value;
    if (!session->Ask(request)) {
        *error = "the JACK port process does not answer";
        return nullptr;
    }
    // The port is there to patch whether or not the destination is.
    const Destination outcome = session->Block().destination.load(std::memory_order_acquire);
    if (outcome == Destination::Refused && connectTo.value.empty()) {
        *error = "cannot open the JACK MIDI output port";
        return nullptr;
    }
    auto output = std::make_unique<JackMidiOutput>(std::move(session));
    if (outcome == Destination::NotFound || outcome == Destination::Refused)
        *error = "MIDI destination \"" + connectTo.value + "\" " +
                 (outcome == Destination::NotFound ? "not found" : "cannot connect") +
                 "; the port is left unconnected (" + connectTo.source + ")";
    return output;
}

std::string WhyJackUnreachable()
{
    std::string output;
    const std::optional<int> status = port_process::Run({"probe"}, LongestQuestion, &output);
    if (!status)
        return "the JACK server does not answer";
    return *status == 0 ? "" : "no JACK server is running";
}

std::vector<std::string> JackDestinations()
{
    return JackPortList(true);
}

}  // namespace klavion::ports
