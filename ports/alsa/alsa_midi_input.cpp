/*
 * Receives MIDI from the ALSA sequencer on a thread of its own and passes whole channel messages
 * to an InputThrough. Opening creates a port, subscribes it to the sequencer's announcements and,
 * if asked, to a source; the thread then polls, decodes and forwards. Messages from this process's
 * own clients are dropped, so its output cannot feed back into its input. When a connection goes
 * or a client that has played ends, sounding notes are ended. A separate function lists the
 * sources that can be connected.
 */
#include "ports/alsa/alsa_midi_input.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <map>
#include <set>
#include <span>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "core/midi/midi_message.h"
#include "ports/audio_library_quiet.h"

namespace klavion::ports {

namespace {

constexpr const char* ClientName = "klavion";
constexpr const char* PortName = "midi_in";

using Sequencer = std::unique_ptr<snd_seq_t, decltype(&snd_seq_close)>;

// The sequencer is opened nonblocking because the reading loop in Run drains events until a read
// fails; in blocking mode it would hang there and never see the stop signal. Failure gives an
// empty pointer.
Sequencer OpenSequencer(int mode)
{
    QuietAudioLibraries();
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open(&sequencer, "default", mode, SND_SEQ_NONBLOCK) < 0)
        return Sequencer(nullptr, &snd_seq_close);
    return Sequencer(sequencer, &snd_seq_close);
}

// A client of this very process: our output's, or our input's own.
bool IsOurs(snd_seq_t* sequencer, int client)
{
    snd_seq_client_info_t* info = nullptr;
    snd_seq_client_info_alloca(&info);
    return snd_seq_get_any_client_info(sequencer, client, info) == 0 && snd_seq_client_info_get_pid(info) == getpid();
}

// Owns the sequencer, the stop descriptor and the thread, but only borrows the InputThrough, which
// must outlive it.
class AlsaMidiInput final : public midi::MidiInput {
public:
    AlsaMidiInput(Sequencer sequencer, int port, midi::InputThrough& through, int stop)
        : sequencer_(std::move(sequencer)), port_(port), through_(through), stop_(stop), thread_([this] { Run(); })
    {
    }

    // The thread ends first; then what came in and sounds is ended.
    ~AlsaMidiInput() override
    {
        (void)eventfd_write(stop_, 1);
        // After the join nothing polls the descriptor and no Receive can overlap the EndSounding
        // below.
        thread_.join();
        close(stop_);
        through_.EndSounding();
    }

private:
    // The input's thread.
    void Run()
    {
        snd_seq_t* sequencer = sequencer_.get();
        const int count = snd_seq_poll_descriptors_count(sequencer, POLLIN);
        // One entry more than ALSA needs: the last watches the stop descriptor, so a single poll
        // wakes for either.
        std::vector<pollfd> watched(static_cast<std::size_t>(count) + 1);
        snd_seq_poll_descriptors(sequencer, watched.data(), static_cast<unsigned>(count), POLLIN);
        watched.back() = {stop_, POLLIN, 0};
        for (;;) {
            // A poll interrupted by a signal carries on; the nonblocking reads below cope with
            // there being no event.
            if (poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR)
                return;
            // Checked before reading, so that closing does not wait for a backlog to be played.
            if (watched.back().revents != 0)
                return;
            snd_seq_event_t* event = nullptr;
            // One read can bring several events into the library's buffer, where poll no longer
            // sees them, so all are taken before waiting again.
            while (snd_seq_event_input(sequencer, &event) >= 0 && event != nullptr)
                Take(*event);
        }
    }

    void Take(const snd_seq_event_t& event)
    {
        switch (event.type) {
        case SND_SEQ_EVENT_PORT_UNSUBSCRIBED:
            // Announcements cover every port in the system, so only a connection that ended at
            // this very port counts.
            if (event.data.connect.dest.client == snd_seq_client_id(sequencer_.get()) &&
                event.data.connect.dest.port == port_)
                through_.EndSounding();
            return;
        case SND_SEQ_EVENT_CLIENT_EXIT:
            // ALSA can give a freed client number to a new client, so the remembered answer must
            // go with the old one.
            ours_.erase(event.data.addr.client);
            // A client that never played here leaves the sounding notes alone.
            if (played_.erase(event.data.addr.client) > 0)
                through_.EndSounding();
            return;
        default:
            break;
        }
        midi::InputMessage message{};
        // Decoding comes first, so events that are not channel messages cause no client query and
        // never mark their sender as having played.
        if (!decode_.Of(event, &message) || FromUs(event.source.client))
            return;
        played_.insert(event.source.client);
        through_.Receive(message);
    }

    // Asked once for each client that plays in.
    bool FromUs(int client)
    {
        if (const auto known = ours_.find(client); known != ours_.end())
            return known->second;
        return ours_[client] = IsOurs(sequencer_.get(), client);
    }

    Sequencer sequencer_;
    int port_;
    midi::InputThrough& through_;
    int stop_;  // an eventfd: the thread ends
    // The input's thread's: which clients are this program's, and which have
    // played in since they started.
    std::map<int, bool> ours_;
    std::set<int> played_;
    ChannelMessages decode_;
    // Declared last because the thread starts in the constructor and uses the members above, which
    // must already be built.
    std::thread thread_;
};

}  // namespace

ChannelMessages::ChannelMessages()
{
    // Three bytes hold the longest channel message. Switching running status off makes every
    // decoded message carry its status byte; otherwise a second note-on for the same channel would
    // come out as two data bytes.
    if (snd_midi_event_new(3, &decoder_) == 0)
        snd_midi_event_no_status(decoder_, 1);
}

ChannelMessages::~ChannelMessages()
{
    if (decoder_ != nullptr)
        snd_midi_event_free(decoder_);
}

bool ChannelMessages::Of(const snd_seq_event& event, midi::InputMessage* message)
{
    unsigned char bytes[3] = {};
    if (decoder_ == nullptr)
        return false;
    // Anything longer than a channel message does not fit and is refused.
    // What fits is not always whole: a system exclusive event carries
    // whatever bytes its sender put in.
    const long length = snd_midi_event_decode(decoder_, bytes, sizeof bytes, &event);
    if (length < 0)
        return false;
    // The span covers just the decoded bytes, so an event that yields none or too few is not
    // padded with the zeros in the array.
    const auto whole = midi::WholeChannelMessage(std::span(bytes, static_cast<std::size_t>(length)));
    if (!whole)
        return false;
    *message = {whole->status, whole->data1, whole->data2};
    return true;
}

// Null means failure. A source that cannot be found also sets the error text, but the input is
// still returned with its port open, so the caller must judge by the pointer.
std::unique_ptr<midi::MidiInput> OpenAlsaMidiInput(const app::Choice& connectFrom, midi::InputThrough& through,
                                                   std::string* error)
{
    Sequencer sequencer = OpenSequencer(SND_SEQ_OPEN_DUPLEX);
    if (!sequencer) {
        *error = "cannot open the ALSA sequencer for MIDI input";
        return nullptr;
    }
    snd_seq_t* seq = sequencer.get();
    snd_seq_set_client_name(seq, ClientName);
    // The two capabilities let other clients send to the port and subscribe it to their own ports.
    const int port = snd_seq_create_simple_port(seq, PortName, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // The stop descriptor is made only once the port exists, so one test covers both failures and
    // neither leaves a descriptor open.
    const int stop = port < 0 ? -1 : eventfd(0, EFD_CLOEXEC);
    if (stop < 0) {
        *error = "cannot open the ALSA MIDI input port";
        return nullptr;
    }
    // The sequencer's news: connections that go, clients that end.
    snd_seq_connect_from(seq, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
    if (!connectFrom.value.empty()) {
        snd_seq_addr_t source;
        // The address is used only if parsing succeeded, since the connect is skipped otherwise.
        if (snd_seq_parse_address(seq, &source, connectFrom.value.c_str()) < 0 ||
            snd_seq_connect_from(seq, port, source.client, source.port) < 0)
            *error = "MIDI source \"" + connectFrom.value + "\" not found; the port is left unconnected (" +
                     connectFrom.source + ")";
    }
    return std::make_unique<AlsaMidiInput>(std::move(sequencer), port, through, stop);
}

// Gives each source as client name and port number, such as "Keys:0", a form that
// snd_seq_parse_address accepts. An unreachable sequencer gives an empty list.
std::vector<std::string> AlsaSources()
{
    std::vector<std::string> sources;
    const Sequencer sequencer = OpenSequencer(SND_SEQ_OPEN_INPUT);
    if (!sequencer)
        return sources;
    snd_seq_t* seq = sequencer.get();
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // Both bits are required: a port that can be read but not subscribed to could not be
    // connected.
    constexpr unsigned Readable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    // The query returns the next number above the one set, so -1 begins at client 0; the ports
    // below start the same way for each client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || snd_seq_client_info_get_pid(client) == getpid())
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            if ((snd_seq_port_info_get_capability(port) & Readable) == Readable)
                sources.push_back(std::string(snd_seq_client_info_get_name(client)) + ":" +
                                  std::to_string(snd_seq_port_info_get_port(port)));
        }
    }
    return sources;
}

}  // namespace klavion::ports
