#pragma once
// An ALSA sequencer port that other programs and controllers connect to:
// port "midi_in" of a client "klavion", read on a thread of its own, which
// hands what comes in to the pass-through (core/midi/input_through.h). The
// output's port is RtMidi's client, a second "klavion": an event from any
// client of this program (its output patched into its input) is dropped, so
// nothing comes round again. When a connection into the port goes, or a
// client that played into it ends, what it left sounding is ended.
#include <memory>
#include <string>
#include <vector>

#include "app/output_request.h"
#include "core/midi/input_through.h"
#include "core/midi/midi_input.h"

struct snd_seq_event;
struct snd_midi_event;

namespace klavion::ports {

// Opens the port and, when `connectFrom` is not empty, connects that port
// ("client:port", the client by number or name) to it. A source that is not
// there leaves the port unconnected, and `error` says so. Null when the
// sequencer cannot be opened; `error` says why. `through` outlives it.
std::unique_ptr<midi::MidiInput> OpenAlsaMidiInput(const app::Choice& connectFrom, midi::InputThrough& through,
                                                   std::string* error);

// The sequencer's ports that can be read from now, as "client name:port"
// (which `connectFrom` takes), this program's own left out; none when the
// sequencer cannot be reached.
std::vector<std::string> AlsaSources();

// The channel messages sequencer events carry, as their bytes: the
// library's own decoder, without running status.
class ChannelMessages {
public:
    ChannelMessages();
    ~ChannelMessages();
    ChannelMessages(const ChannelMessages&) = delete;
    ChannelMessages& operator=(const ChannelMessages&) = delete;

    // False for anything but one whole channel message (system exclusive,
    // clock, the sequencer's own news, bytes that are no channel message).
    bool Of(const snd_seq_event& event, midi::InputMessage* message);

private:
    snd_midi_event* decoder_ = nullptr;
};

}  // namespace klavion::ports
