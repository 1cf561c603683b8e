// The ALSA library, opened when the program first asks the sequencer for
// something rather than by the dynamic loader before the window can start:
// most runs never use ALSA MIDI. The functions the outputs call are defined
// here under their own names, each passing the call on to the library;
// the definitions are hidden, so the library's own callers (RtMidi,
// FluidSynth) and the lookups below still find the library's.
#include <alsa/asoundlib.h>

#include <cerrno>
#include <string>

#include "ports/audio_library_quiet.h"
#include "ports/synth/run_time_library.h"

#define KLAVION_ALSA_FUNCTIONS(X, arg)                                                                        \
    X(arg, snd_midi_event_decode) X(arg, snd_midi_event_free) X(arg, snd_midi_event_new)                       \
    X(arg, snd_midi_event_no_status) X(arg, snd_seq_client_id) X(arg, snd_seq_client_info_get_client)          \
    X(arg, snd_seq_client_info_get_name) X(arg, snd_seq_client_info_get_pid)                                   \
    X(arg, snd_seq_client_info_set_client) X(arg, snd_seq_client_info_sizeof) X(arg, snd_seq_close)            \
    X(arg, snd_seq_connect_from) X(arg, snd_seq_create_simple_port) X(arg, snd_seq_event_input)                \
    X(arg, snd_seq_get_any_client_info) X(arg, snd_seq_open) X(arg, snd_seq_parse_address)                     \
    X(arg, snd_seq_poll_descriptors) X(arg, snd_seq_poll_descriptors_count)                                    \
    X(arg, snd_seq_port_info_get_capability) X(arg, snd_seq_port_info_get_port)                                \
    X(arg, snd_seq_port_info_set_client) X(arg, snd_seq_port_info_set_port) X(arg, snd_seq_port_info_sizeof)  \
    X(arg, snd_seq_query_next_client) X(arg, snd_seq_query_next_port) X(arg, snd_seq_set_client_name)

namespace klavion::ports {
namespace {

struct AlsaLibrary {
    KLAVION_ALSA_FUNCTIONS(KLAVION_FUNCTION_MEMBER, unused)
};

void FindAll(FunctionFinder<AlsaLibrary>& finder) { KLAVION_ALSA_FUNCTIONS(KLAVION_FIND_FUNCTION, finder) }

void QuietOnOpening(const AlsaLibrary&) { QuietLoadedAudioLibraries(); }

// The table, or null when the library or one of its functions is missing.
// Any thread; the first call opens the library.
const AlsaLibrary* Alsa()
{
    std::string error;
    return OpenRunTimeLibrary<AlsaLibrary>("libasound.so.2", FindAll, QuietOnOpening, &error);
}

// The library, once a handle or decoder exists: only the functions that make
// one (snd_seq_open, snd_midi_event_new) can come first, and they fail
// instead when the library is missing.
const AlsaLibrary& Loaded() { return *Alsa(); }

}  // namespace
}  // namespace klavion::ports

using klavion::ports::Alsa;
using klavion::ports::Loaded;

#define KLAVION_HIDDEN __attribute__((visibility("hidden")))

KLAVION_HIDDEN int snd_seq_open(snd_seq_t** handle, const char* name, int streams, int mode)
{
    if (Alsa() == nullptr)
        return -ENOENT;
    return Alsa()->snd_seq_open(handle, name, streams, mode);
}

KLAVION_HIDDEN int snd_midi_event_new(size_t bufsize, snd_midi_event_t** rdev)
{
    if (Alsa() == nullptr)
        return -ENOENT;
    return Alsa()->snd_midi_event_new(bufsize, rdev);
}

KLAVION_HIDDEN long snd_midi_event_decode(snd_midi_event_t* dev, unsigned char* buf, long count,
                                          const snd_seq_event_t* ev)
{
    return Loaded().snd_midi_event_decode(dev, buf, count, ev);
}

KLAVION_HIDDEN void snd_midi_event_free(snd_midi_event_t* dev) { Loaded().snd_midi_event_free(dev); }

KLAVION_HIDDEN void snd_midi_event_no_status(snd_midi_event_t* dev, int on)
{
    Loaded().snd_midi_event_no_status(dev, on);
}

KLAVION_HIDDEN int snd_seq_client_id(snd_seq_t* handle) { return Loaded().snd_seq_client_id(handle); }

KLAVION_HIDDEN int snd_seq_client_info_get_client(const snd_seq_client_info_t* info)
{
    return Loaded().snd_seq_client_info_get_client(info);
}

KLAVION_HIDDEN const char* snd_seq_client_info_get_name(snd_seq_client_info_t* info)
{
    return Loaded().snd_seq_client_info_get_name(info);
}

KLAVION_HIDDEN int snd_seq_client_info_get_pid(const snd_seq_client_info_t* info)
{
    return Loaded().snd_seq_client_info_get_pid(info);
}

KLAVION_HIDDEN void snd_seq_client_info_set_client(snd_seq_client_info_t* info, int client)
{
    Loaded().snd_seq_client_info_set_client(info, client);
}

KLAVION_HIDDEN size_t snd_seq_client_info_sizeof() { return Loaded().snd_seq_client_info_sizeof(); }

KLAVION_HIDDEN int snd_seq_close(snd_seq_t* handle) { return Loaded().snd_seq_close(handle); }

KLAVION_HIDDEN int snd_seq_connect_from(snd_seq_t* seq, int myPort, int srcClient, int srcPort)
{
    return Loaded().snd_seq_connect_from(seq, myPort, srcClient, srcPort);
}

KLAVION_HIDDEN int snd_seq_create_simple_port(snd_seq_t* seq, const char* name, unsigned int caps, unsigned int type)
{
    return Loaded().snd_seq_create_simple_port(seq, name, caps, type);
}

KLAVION_HIDDEN int snd_seq_event_input(snd_seq_t* handle, snd_seq_event_t** ev)
{
    return Loaded().snd_seq_event_input(handle, ev);
}

KLAVION_HIDDEN int snd_seq_get_any_client_info(snd_seq_t* handle, int client, snd_seq_client_info_t* info)
{
    return Loaded().snd_seq_get_any_client_info(handle, client, info);
}

KLAVION_HIDDEN int snd_seq_parse_address(snd_seq_t* seq, snd_seq_addr_t* addr, const char* str)
{
    return Loaded().snd_seq_parse_address(seq, addr, str);
}

KLAVION_HIDDEN int snd_seq_poll_descriptors(snd_seq_t* handle, struct pollfd* pfds, unsigned int space, short events)
{
    return Loaded().snd_seq_poll_descriptors(handle, pfds, space, events);
}

KLAVION_HIDDEN int snd_seq_poll_descriptors_count(snd_seq_t* handle, short events)
{
    return Loaded().snd_seq_poll_descriptors_count(handle, events);
}

KLAVION_HIDDEN unsigned int snd_seq_port_info_get_capability(const snd_seq_port_info_t* info)
{
    return Loaded().snd_seq_port_info_get_capability(info);
}

KLAVION_HIDDEN int snd_seq_port_info_get_port(const snd_seq_port_info_t* info)
{
    return Loaded().snd_seq_port_info_get_port(info);
}

KLAVION_HIDDEN void snd_seq_port_info_set_client(snd_seq_port_info_t* info, int client)
{
    Loaded().snd_seq_port_info_set_client(info, client);
}

KLAVION_HIDDEN void snd_seq_port_info_set_port(snd_seq_port_info_t* info, int port)
{
    Loaded().snd_seq_port_info_set_port(info, port);
}

KLAVION_HIDDEN size_t snd_seq_port_info_sizeof() { return Loaded().snd_seq_port_info_sizeof(); }

KLAVION_HIDDEN int snd_seq_query_next_client(snd_seq_t* handle, snd_seq_client_info_t* info)
{
    return Loaded().snd_seq_query_next_client(handle, info);
}

KLAVION_HIDDEN int snd_seq_query_next_port(snd_seq_t* handle, snd_seq_port_info_t* info)
{
    return Loaded().snd_seq_query_next_port(handle, info);
}

KLAVION_HIDDEN int snd_seq_set_client_name(snd_seq_t* seq, const char* name)
{
    return Loaded().snd_seq_set_client_name(seq, name);
}
