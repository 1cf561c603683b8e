#pragma once
// The MIDI inputs a platform offers, in the order the menu lists them: one
// row each, as the output table has them (output_table.h). The first is
// what an input nobody named falls back to: Linux's "none"; a platform with
// a single row (Windows' devices) opens nothing for its unconnected entry.
// The rows are the ports room's; everything here only reads them.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/output_request.h"
#include "app/output_table.h"
#include "app/row_table.h"
#include "core/midi/input_through.h"
#include "core/midi/midi_input.h"

namespace klavion::app {

// A place an input can connect from: another program's port, a MIDI device.
struct Source {
    std::string name;
    std::string whyUnavailable;  // why choosing it now would not take anything in; empty when it can
};

struct InputRow {
    const char* name;     // as --input, KLAVION_MIDI_IN and "MidiIn" spell it
    const char* caption;  // the menu's entry, with its access key
    // The first entry of the menu's sources: what an empty connection
    // means. Null for an input that connects nowhere.
    const char* unconnected;

    // Opens the input as `request` asks, handing what comes in to
    // `through`; null when nothing opened, with why in `error`. An input
    // that opened but not as asked (a source that is not there) says so in
    // `error` too.
    std::unique_ptr<midi::MidiInput> (*open)(const InputRequest& request, midi::InputThrough& through,
                                             std::string* error);
    // Why it cannot open here now, as far as can be told without opening
    // it; empty when it can.
    std::string (*whyUnavailable)();
    // Where it can connect from now, read afresh; `connected` is the source
    // in use.
    std::vector<Source> (*sources)(const std::string& connected);

    bool HasSources() const { return unconnected != nullptr; }
};

// The input that opens nothing, the first row of a platform with several.
std::unique_ptr<midi::MidiInput> OpenNoInput(const InputRequest& request, midi::InputThrough& through,
                                             std::string* error);
inline std::string AlwaysAvailable() { return {}; }
inline constexpr InputRow NoInputRow{"none", "&None", nullptr, OpenNoInput, AlwaysAvailable, nullptr};

// Linux's: "none, jack, alsa".
class InputTable : public RowTable<InputRow> {
public:
    // The inputs tried, in this order, when nothing names one and the
    // output has no namesake among the inputs: the first that can open.
    virtual std::span<const char* const> Fallbacks() const = 0;

    // The row `name` stands for, with `output` the output in effect: the
    // named row; for an empty or unknown name, the output's namesake (JACK
    // for JACK), else the first fallback that can open now, else the
    // default.
    const InputRow& Effective(std::string_view name, const OutputRow& output) const;
};

// A platform without inputs: none but "none".
const InputTable& NoInputs();

}  // namespace klavion::app
