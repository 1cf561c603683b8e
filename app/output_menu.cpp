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
std::vector<MenuEntry> PlacesOf(const char* unconnected, const std::string& connected,
                                const std::vector<Destination>& places,
                                const std::function<bool(const std::string&)>& choose)
{
    std::vector<MenuEntry> entries;
    entries.push_back({unconnected, connected.empty(), true, "", [choose] { return choose(""); }});
    for (const Destination& place : places) {
        const bool inUse = place.name == connected;
        const std::string name = place.name;
        entries.push_back({Literally(place.name), inUse, inUse || place.whyUnavailable.empty(), place.whyUnavailable,
                           [choose, name] { return choose(name); }});
    }
    return entries;
}

void AddInputs(OutputMenu& menu, InputSelection& inputs, Availability& availability)
{
    const InputTable& table = inputs.Inputs();
    const InputRow& current = inputs.CurrentInput();
    if (table.Rows().size() > 1) {
        for (const InputRow& row : table.Rows()) {
            const bool inEffect = &row == &current;
            const std::string why = inEffect ? "" : availability.Of(row.name, row.whyUnavailable);
            const std::string name = row.name;
            menu.inputs.push_back({row.caption, inEffect, why.empty(), why,
                                   [&inputs, name] { return inputs.ChooseInput(name); }});
        }
    }
    menu.canConnectFrom = current.HasSources();
    if (menu.canConnectFrom) {
        const std::string& connected = inputs.Current().from.value;
        menu.sources = PlacesOf(current.unconnected, connected, current.sources(connected),
                                [&inputs](const std::string& name) { return inputs.ChooseSource(name); });
    }
    if (menu.statusLine.empty())
        menu.statusLine = inputs.StatusLine();
}

}  // namespace

OutputMenu MenuOf(OutputSelection& selection, InputSelection* inputs)
{
    OutputMenu menu;
    menu.statusLine = selection.StatusLine();
    const OutputTable& table = selection.Outputs();
    const OutputRow& current = selection.CurrentOutput();
    Availability availability;
    if (selection.InUse())
        availability.InUse(current.name);
    if (inputs != nullptr && inputs->InUse())
        availability.InUse(inputs->CurrentInput().name);

    if (table.Rows().size() > 1) {
        for (const OutputRow& row : table.Rows()) {
            const bool inEffect = &row == &current;
            // The one in effect stays choosable whatever it lacks: choosing
            // it again is how it is tried again.
            const Choice& soundFont = selection.Current().soundFont;
            const std::string why =
                inEffect ? "" : availability.Of(row.name, [&row, &soundFont] { return row.whyUnavailable(soundFont); });
            const std::string name = row.name;
            // An input nobody named follows the output once it is in use.
            menu.outputs.push_back({row.caption, inEffect, why.empty(), why, [&selection, inputs, name] {
                                        return selection.ChooseOutput(name, [inputs] {
                                            if (inputs != nullptr)
                                                inputs->FollowOutput();
                                        });
                                    }});
        }
    }

    menu.canConnect = current.HasDestinations();
    if (menu.canConnect) {
        const std::string& connected = selection.Current().connect.value;
        menu.destinations =
            PlacesOf(current.unconnected, connected, current.destinations(connected),
                     [&selection](const std::string& name) { return selection.ChooseDestination(name); });
    }

    menu.offersSoundFont = table.OffersSoundFonts();
    menu.soundFontEnabled = current.takesSoundFont;
    if (inputs != nullptr)
        AddInputs(menu, *inputs, availability);
    return menu;
}

}  // namespace klavion::app
