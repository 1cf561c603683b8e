#include "ports/jack/jack_midi_input.h"

#include <cerrno>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "ports/jack/jack_port_list.h"
#include "ports/jack/jack_session.h"

namespace klavion::ports {

namespace {

using jack_bridge::Destination;

class JackMidiInput final : public midi::MidiInput {
public:
    JackMidiInput(std::shared_ptr<JackSession> session, midi::InputThrough& through, int stop)
        : session_(std::move(session)), through_(through), stop_(stop), thread_([this] { Run(); })
    {
    }

    // The port process ends what came in and sounds, on its output and back
    // to us; the thread takes that last, then ends; whatever else is left
    // sounding (the server went) is ended here.
    ~JackMidiInput() override
    {
        session_->Ask(jack_bridge::RequestNoInput);
        (void)eventfd_write(stop_, 1);
        thread_.join();
        close(stop_);
        through_.EndSounding();
    }

    std::string Trouble() const override { return session_->Trouble(); }

private:
    // The input's thread: waits for the port process's wake, then hands on
    // what came in, in order.
    void Run()
    {
        pollfd watched[2] = {{session_->InputWake(), POLLIN, 0}, {stop_, POLLIN, 0}};
        for (;;) {
            if (poll(watched, 2, -1) < 0 && errno != EINTR)
                return;
            eventfd_t count = 0;
            (void)eventfd_read(session_->InputWake(), &count);
            Take();
            if (watched[1].revents != 0)
                return;
        }
    }

    void Take()
    {
        jack_bridge::Block& block = session_->Block();
        // A port process started again knows nothing of what came in before
        // and still sounds: it is ended here, on the output and the keys.
        if (const std::uint32_t restarts = session_->Restarts(); restarts != restartsSeen_) {
            restartsSeen_ = restarts;
            through_.EndSounding();
        }
        block.receivedWake.store(false, std::memory_order_seq_cst);
        while (const auto message = block.received.TryPop()) {
            if (message->IsAllNotesOff()) {
                // Some did not fit while this thread was held up: what
                // sounds from the input ends.
                through_.EndSounding();
                continue;
            }
            through_.Receive({message->status, message->data1, message->data2, message->passedOn});
        }
    }

    std::shared_ptr<JackSession> session_;
    midi::InputThrough& through_;
    int stop_;  // an eventfd: the thread ends
    std::uint32_t restartsSeen_ = session_->Restarts();  // the thread's
    std::thread thread_;
};

}  // namespace

std::unique_ptr<midi::MidiInput> OpenJackMidiInput(const app::Choice& connectFrom, midi::InputThrough& through,
                                                   std::string* error)
{
    auto session = JackSession::Join("MIDI input", error);
    if (!session)
        return nullptr;
    if (!session->Ask(std::string(jack_bridge::RequestInput) + " " + connectFrom.value)) {
        *error = "the JACK port process does not answer";
        return nullptr;
    }
    const Destination outcome = session->Block().source.load(std::memory_order_acquire);
    if (outcome == Destination::Refused && connectFrom.value.empty()) {
        *error = "cannot open the JACK MIDI input port";
        return nullptr;
    }
    const int stop = eventfd(0, EFD_CLOEXEC);
    if (stop < 0) {
        *error = "cannot open the JACK MIDI input port";
        session->Ask(jack_bridge::RequestNoInput);
        return nullptr;
    }
    auto input = std::make_unique<JackMidiInput>(std::move(session), through, stop);
    if (outcome == Destination::NotFound || outcome == Destination::Refused)
        *error = "MIDI source \"" + connectFrom.value + "\" " +
                 (outcome == Destination::NotFound ? "not found" : "cannot connect") +
                 "; the port is left unconnected (" + connectFrom.source + ")";
    return input;
}

std::vector<std::string> JackSources()
{
    return JackPortList(false);
}

}  // namespace klavion::ports
