#pragma once
// What the window's menu shows of the output selection, read afresh each
// time it opens, the same on every front-end: each draws these entries with
// its own toolkit and calls an entry's choose() once the menu has closed.
// What must be asked of the systems themselves (whether each output and
// input can open, where the ones in effect connect) is gathered apart, on
// the worker's thread: asking may start a process or reach for a server.
#include <functional>
#include <string>
#include <vector>

#include "app/input_selection.h"
#include "app/output_selection.h"

namespace klavion::app {

struct MenuEntry {
    std::string caption;  // with its access key
    bool checked = false;
    bool enabled = true;
    std::string tip;  // why it is greyed
    // Applies the choice; false when it applies but cannot be remembered.
    std::function<bool()> choose;
};

struct OutputMenu {
    // Greyed, above the rest; empty: no such line.
    std::string statusLine;
    // One entry per output, under outputsCaption; none when there is only one.
    std::vector<MenuEntry> outputs;
    // Under connectCaption: the unconnected entry first, then each
    // destination; greyed as a whole when the output connects nowhere.
    bool canConnect = false;
    std::vector<MenuEntry> destinations;
    // The soundfont entry: shown when some output takes one, enabled for the
    // one in effect (the front-end asks for the file, then
    // OutputSelection::ChooseSoundFont).
    bool offersSoundFont = false;
    bool soundFontEnabled = false;
    // The input's entries follow (there is an input selection).
    bool offersInputs = false;
    // One entry per input, under inputsCaption; none when there is only one
    // (or no input selection).
    std::vector<MenuEntry> inputs;
    // Under sourcesCaption: the unconnected entry first, then each source;
    // greyed as a whole when the input connects from nowhere.
    bool canConnectFrom = false;
    std::vector<MenuEntry> sources;

    static constexpr const char* OutputsCaption = "MIDI &output";
    static constexpr const char* ConnectCaption = "&Connect to";
    static constexpr const char* SoundFontCaption = "&Soundfont\u2026";
    static constexpr const char* InputsCaption = "MIDI &input";
    static constexpr const char* SourcesCaption = "Connect &from";
    // Said when a choice cannot be remembered.
    static constexpr const char* NotRemembered =
        "The choice applies now, but it cannot be remembered for the next start: the settings cannot be saved.";
};

// What the menu asks of the systems, each asked once a menu (an output and
// an input of one name are one system; a system in use without trouble
// answers for itself, unasked).
struct MenuFacts {
    const InputRow* input = nullptr;  // the input in effect; null: no input entries
    // One per row when the table has several: why it cannot open now; empty
    // when it can, and for the one in effect.
    std::vector<std::string> outputsWhy;
    std::vector<std::string> inputsWhy;
    std::vector<Destination> destinations;  // of the output in effect
    std::vector<Source> sources;            // of the input in effect
};

// The window's thread: what gathers the facts as the selections stand now,
// to call on any thread (it reads only what it copied and the tables).
std::function<MenuFacts()> MenuFactsOf(const OutputSelection& selection, const InputSelection* inputs);

// The window's thread. `inputs` may be null: a menu without the input's
// entries. The first line says why nothing sounds, else why nothing comes
// in.
OutputMenu MenuOf(OutputSelection& selection, InputSelection* inputs, const MenuFacts& facts);
// The same, with the facts gathered here and now.
OutputMenu MenuOf(OutputSelection& selection, InputSelection* inputs = nullptr);

}  // namespace klavion::app
