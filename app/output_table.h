#pragma once
// The MIDI outputs a platform offers, in the order the menu lists them: one
// row each, with what the command line, the settings, the selection and the
// menu ask of it. The rows themselves are the ports room's (one table for
// Linux, one for Windows); everything here only reads them.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/output_request.h"
#include "app/row_table.h"
#include "core/midi/midi_output.h"

namespace klavion::app {

// A place an output can connect to: another program's port, a MIDI device.
struct Destination {
    std::string name;
    std::string whyUnavailable;  // why choosing it now would not sound; empty when it can
};

struct OutputRow {
    const char* name;     // as --output, KLAVION_MIDI_OUT and "MidiOut" spell it
    const char* caption;  // the menu's entry, with its access key
    // The first entry of the menu's destinations: what an empty connection
    // means (no connection, the MIDI mapper). Null for an output that
    // connects nowhere.
    const char* unconnected;
    bool takesSoundFont;  // plays a soundfont of the user's choosing

    // Opens the output as `request` asks; null when nothing opened, with why
    // in `error`. An output that opened but not as asked (a destination that
    // is not there) says so in `error` too.
    std::unique_ptr<midi::MidiOutput> (*open)(const OutputRequest& request, std::string* error);
    // Why it cannot open here now, as far as can be told without opening it;
    // empty when it can. `soundFont` is the request's.
    std::string (*whyUnavailable)(const Choice& soundFont);
    // Where it can connect now, read afresh; `connected` is the destination
    // in use, which is not tried again.
    std::vector<Destination> (*destinations)(const std::string& connected);

    bool HasDestinations() const { return unconnected != nullptr; }
};

// Linux's: "synth, jack, alsa, none"; the built-in synthesizer is the
// default.
class OutputTable : public RowTable<OutputRow> {
public:
    // The row `name` stands for: the default for an empty or unknown name.
    const OutputRow& Effective(std::string_view name) const;
    bool OffersSoundFonts() const;
};

}  // namespace klavion::app
