#pragma once
// The MIDI outputs a platform offers, in the order the menu lists them: one
// row each, with what the command line, the settings, the selection and the
// menu ask of it. The rows themselves are the outputs room's (one table for
// Linux, one for Windows); everything here only reads them.
#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/output_request.h"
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

// The platform's outputs, and what the program around them must do for the
// slow ones.
// The names of `rows` (each with a `name`), in their order: "a, b, c".
template <typename Rows>
std::string NamesOf(const Rows& rows)
{
    std::string names;
    for (const auto& row : rows)
        names += std::string(names.empty() ? "" : ", ") + row.name;
    return names;
}

class OutputTable {
public:
    virtual ~OutputTable() = default;

    // Never empty; the first row is what an output that is not named means.
    virtual std::span<const OutputRow> Rows() const = 0;

    // Once, before any thread starts: what the outputs' libraries need of
    // the environment.
    virtual void PrepareEnvironment() const {}
    // An output that starts slowly (reading a soundfont) waits until the
    // window has drawn, `longest` at most, or until ReleaseStart().
    virtual void HoldBackStart(std::chrono::milliseconds longest) const { (void)longest; }
    virtual void ReleaseStart() const {}
    // What the program's end does with its exit status: an output dropped
    // while it still finishes its start on a thread of its own ends the
    // process at once, without the libraries' teardown under its feet.
    virtual int Finish(int status) const { return status; }

    const OutputRow& Default() const { return Rows().front(); }
    // The row for `name`; null when it names none.
    const OutputRow* Find(std::string_view name) const;
    // The row `name` stands for: the default for an empty or unknown name.
    const OutputRow& Effective(std::string_view name) const;
    // The names, in the table's order: "synth, jack, alsa, none".
    std::string Names() const;
    bool OffersSoundFonts() const;
};

}  // namespace klavion::app
