// The names and the port the ALSA sequencer clients show to whoever
// connects to them by name: the output and the input are clients of their
// own, each found by its name alone, and the input's port takes what
// others play into it. (No machine the tests run on has a sequencer: the
// clients themselves are never made here.)
#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

#include <string>

#include "ports/alsa/alsa_names.h"

namespace klavion::test {
namespace {

struct Client {
    const char* what;
    const char* name;
};
const Client Clients[] = {
    {"the output", ports::AlsaOutputPort.client},
    {"the input", ports::AlsaInputPort.client},
    {"the destinations' listing", ports::AlsaListingClient},
};

// An address such as "klavion-in:0" finds the client named so: the library
// matches the whole name, and older versions the first client whose name
// begins with it, so no name may begin with another's.
TEST(AlsaNames, EachClientIsFoundByItsNameAlone)
{
    for (const Client& one : Clients) {
        for (const Client& other : Clients) {
            if (&one == &other)
                continue;
            SCOPED_TRACE(std::string(one.what) + " (" + one.name + ") beside " + other.what + " (" + other.name + ")");
            EXPECT_NE(std::string(other.name).rfind(one.name, 0), 0u) << "\"" << other.name << "\" begins with \""
                                                                       << one.name << "\"";
        }
    }
}

TEST(AlsaNames, ThePortsAreNamedAsTheJackPortsAre)
{
    EXPECT_STREQ(ports::AlsaOutputPort.port, "midi_out");
    EXPECT_STREQ(ports::AlsaInputPort.port, "midi_in");
}

TEST(AlsaNames, TheInputPortIsOneToPlayInto)
{
    struct Capability {
        const char* name;
        unsigned bit;
        bool has;
    };
    const Capability capabilities[] = {
        {"others write into it", SND_SEQ_PORT_CAP_WRITE, true},
        {"others connect to it to write", SND_SEQ_PORT_CAP_SUBS_WRITE, true},
        {"nothing is read from it", SND_SEQ_PORT_CAP_READ, false},
        {"nothing connects to it to read", SND_SEQ_PORT_CAP_SUBS_READ, false},
        {"others may make its connections", SND_SEQ_PORT_CAP_NO_EXPORT, false},
    };
    for (const Capability& c : capabilities) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((ports::AlsaInputCapabilities & c.bit) != 0, c.has);
    }
    // Patchbays list MIDI ports; it is a program's, not a device's.
    EXPECT_NE(ports::AlsaInputType & SND_SEQ_PORT_TYPE_MIDI_GENERIC, 0u);
    EXPECT_NE(ports::AlsaInputType & SND_SEQ_PORT_TYPE_APPLICATION, 0u);
    EXPECT_EQ(ports::AlsaInputType & SND_SEQ_PORT_TYPE_HARDWARE, 0u);
}

}  // namespace
}  // namespace klavion::test
