#include "app/output_menu.h"

namespace klavion::app {

namespace {

// A name shown as it is: menus take "&" for the access key's mark.
std::string Literally(const std::string& name)
{
    std::string caption;
    for (const char c : name)
        caption += c == '&' ? std::string("&&") : std::string(1, c);
    return caption;
}

}  // namespace

OutputMenu MenuOf(OutputSelection& selection)
{
    OutputMenu menu;
    menu.statusLine = selection.StatusLine();
    const OutputTable& table = selection.Outputs();
    const OutputRow& current = selection.CurrentOutput();

    if (table.Rows().size() > 1) {
        for (const OutputRow& row : table.Rows()) {
            const bool inEffect = &row == &current;
            // The one in effect stays choosable whatever it lacks: choosing
            // it again is how it is tried again.
            const std::string why = inEffect ? "" : row.whyUnavailable(selection.Current().soundFont);
            const std::string name = row.name;
            menu.outputs.push_back({row.caption, inEffect, why.empty(), why,
                                    [&selection, name] { return selection.ChooseOutput(name); }});
        }
    }

    menu.canConnect = current.HasDestinations();
    if (menu.canConnect) {
        const std::string& connected = selection.Current().connect.value;
        menu.destinations.push_back({current.unconnected, connected.empty(), true, "",
                                     [&selection] { return selection.ChooseDestination(""); }});
        for (const Destination& destination : current.destinations(connected)) {
            const bool inUse = destination.name == connected;
            const std::string name = destination.name;
            menu.destinations.push_back({Literally(destination.name), inUse, inUse || destination.whyUnavailable.empty(),
                                         destination.whyUnavailable,
                                         [&selection, name] { return selection.ChooseDestination(name); }});
        }
    }

    menu.offersSoundFont = table.OffersSoundFonts();
    menu.soundFontEnabled = current.takesSoundFont;
    return menu;
}

}  // namespace klavion::app
