#include "app/output_menu.h"

#include <map>

namespace klavion::app {

namespace {

// Why each system (JACK's, ALSA's) cannot open, asked at most once a menu:
// asking may start a process or reach for a server. An output and an input
// of one name are one system and share the answer; a system in use without
// trouble answers for itself, unasked.
class Availability {
public:
    void InUse(const char* name) { known_[name] = ""; }
    template <typename Ask>
    std::string Of(const char* name, Ask ask)
    {
        const auto [found, added] = known_.try_emplace(name);
        if (added)
            found->second = ask();
        return found->second;
    }

private:
    std::map<std::string, std::string> known_;
};

// A name shown as it is: menus take "&" for the access key's mark.
std::string Literally(const std::string& name)
{
    std::string caption;
    for (const char c : name)
        caption += c == '&' ? std::string("&&") : std::string(1, c);
    return caption;
}

// The unconnected entry, then one per place: the one in use checked and
// always choosable (choosing it again tries it again).
template <typename Place>
std::vector<MenuEntry> PlacesOf(const char* unconnected, const std::string& connected, const std::vector<Place>& places,
                                const std::function<bool(const std::string&)>& choose)
{
    std::vector<MenuEntry> entries;
    entries.push_back({unconnected, connected.empty(), true, "", [choose] { return choose(""); }});
    for (const Place& place : places) {
        const bool inUse = place.name == connected;
        const std::string name = place.name;
        entries.push_back({Literally(place.name), inUse, inUse || place.whyUnavailable.empty(), place.whyUnavailable,
                           [choose, name] { return choose(name); }});
    }
    return entries;
}

void AddInputs(OutputMenu& menu, InputSelection& inputs, const MenuFacts& facts)
{
    menu.offersInputs = true;
    const InputTable& table = inputs.Inputs();
    const InputRow& current = *facts.input;
    if (table.Rows().size() > 1) {
        for (std::size_t i = 0; i < table.Rows().size(); ++i) {
            const InputRow& row = table.Rows()[i];
            const std::string& why = facts.inputsWhy[i];
            const std::string name = row.name;
            menu.inputs.push_back({row.caption, &row == &current, why.empty(), why,
                                   [&inputs, name] { return inputs.ChooseInput(name); }});
        }
    }
    menu.canConnectFrom = current.HasSources();
    if (menu.canConnectFrom) {
        const std::string& connected = inputs.Current().from.value;
        menu.sources = PlacesOf(current.unconnected, connected, facts.sources,
                                [&inputs](const std::string& name) { return inputs.ChooseSource(name); });
    }
    if (menu.statusLine.empty())
        menu.statusLine = inputs.StatusLine();
}

// What the gathering reads, copied on the window's thread: the rows are the
// tables', which outlive the program's threads.
struct MenuQuestions {
    const OutputTable* outputs;
    const OutputRow* output;  // in effect
    OutputRequest outputRequest;
    bool outputInUse;
    const InputTable* inputs;  // null: no input entries
    const InputRow* input;     // the one open; null: the one that would open
    InputRequest inputRequest;
    bool inputInUse;
};

MenuFacts Gather(const MenuQuestions& asked)
{
    MenuFacts facts;
    Availability availability;
    if (asked.outputInUse)
        availability.InUse(asked.output->name);
    if (asked.inputs != nullptr) {
        facts.input = asked.input != nullptr ? asked.input
                                             : &asked.inputs->Effective(asked.inputRequest.input.value, *asked.output);
        if (asked.inputInUse)
            availability.InUse(facts.input->name);
    }
    const auto outputRows = asked.outputs->Rows();
    if (outputRows.size() > 1) {
        for (const OutputRow& row : outputRows) {
            // The one in effect stays choosable whatever it lacks: choosing
            // it again is how it is tried again.
            const Choice& soundFont = asked.outputRequest.soundFont;
            facts.outputsWhy.push_back(&row == asked.output ? ""
                                                            : availability.Of(row.name, [&row, &soundFont] {
                                                                  return row.whyUnavailable(soundFont);
                                                              }));
        }
    }
    if (asked.output->HasDestinations())
        facts.destinations = asked.output->destinations(asked.outputRequest.connect.value);
    if (asked.inputs == nullptr)
        return facts;
    const auto inputRows = asked.inputs->Rows();
    if (inputRows.size() > 1) {
        for (const InputRow& row : inputRows)
            facts.inputsWhy.push_back(&row == facts.input ? "" : availability.Of(row.name, row.whyUnavailable));
    }
    if (facts.input->HasSources())
        facts.sources = facts.input->sources(asked.inputRequest.from.value);
    return facts;
}

}  // namespace

std::function<MenuFacts()> MenuFactsOf(const OutputSelection& selection, const InputSelection* inputs)
{
    MenuQuestions asked{&selection.Outputs(), &selection.CurrentOutput(), selection.Current(), selection.InUse(),
                        nullptr, nullptr, {}, false};
    if (inputs != nullptr) {
        asked.inputs = &inputs->Inputs();
        asked.input = inputs->OpenRow();
        asked.inputRequest = inputs->Current();
        asked.inputInUse = inputs->InUse();
    }
    return [asked] { return Gather(asked); };
}

OutputMenu MenuOf(OutputSelection& selection, InputSelection* inputs, const MenuFacts& facts)
{
    OutputMenu menu;
    menu.statusLine = selection.StatusLine();
    const OutputTable& table = selection.Outputs();
    const OutputRow& current = selection.CurrentOutput();

    if (table.Rows().size() > 1) {
        for (std::size_t i = 0; i < table.Rows().size(); ++i) {
            const OutputRow& row = table.Rows()[i];
            const std::string& why = facts.outputsWhy[i];
            const std::string name = row.name;
            menu.outputs.push_back({row.caption, &row == &current, why.empty(), why,
                                    [&selection, name] { return selection.ChooseOutput(name); }});
        }
    }

    menu.canConnect = current.HasDestinations();
    if (menu.canConnect) {
        const std::string& connected = selection.Current().connect.value;
        menu.destinations =
            PlacesOf(current.unconnected, connected, facts.destinations,
                     [&selection](const std::string& name) { return selection.ChooseDestination(name); });
    }

    menu.offersSoundFont = table.OffersSoundFonts();
    menu.soundFontEnabled = current.takesSoundFont;
    if (inputs != nullptr && facts.input != nullptr)
        AddInputs(menu, *inputs, facts);
    return menu;
}

OutputMenu MenuOf(OutputSelection& selection, InputSelection* inputs)
{
    return MenuOf(selection, inputs, MenuFactsOf(selection, inputs)());
}

}  // namespace klavion::app
