#pragma once
// The About dialog's three links: underlined while the pointer is over them,
// opened through the shell when clicked, with a "Web Access" message when
// that fails. And what the pointer is over, for every front-end: each
// front-end measures where its elements stand and asks here which one the
// pointer meets.
#include <array>
#include <cstddef>
#include <functional>
#include <iterator>

#include "app/design/about_layout.h"
#include "app/message_boxes.h"
#include "app/shell.h"

namespace klavion::app {

// What the element under the pointer does with a mouse move.
enum class MoveTarget {
    Link,     // underlines that link
    Surface,  // the dialog's background, bands, lines and plain labels: clears
    Inert,    // the version line, the icon and the OK button: nothing
};

// What stands under the pointer.
struct PointerSpot {
    MoveTarget target = MoveTarget::Surface;
    int link = -1;  // for a link: its index in Links
};

// An element of the dialog that the pointer can be over.
struct AboutElement {
    enum class Kind { Text, Page, OkButton };
    Kind kind;
    int text;  // for a Text: its index in about::Texts
};

// The elements in the order they are made, back to front: the texts, the
// page picture right after the version line, and the OK button last.
inline constexpr auto AboutElements = [] {
    std::array<AboutElement, std::size(about::Texts) + 2> made{};
    std::size_t next = 0;
    for (std::size_t text = 0; text < std::size(about::Texts); ++text) {
        made[next++] = {AboutElement::Kind::Text, static_cast<int>(text)};
        if (about::Texts[text].role == about::Role::Version)
            made[next++] = {AboutElement::Kind::Page, -1};
    }
    made[next] = {AboutElement::Kind::OkButton, -1};
    return made;
}();

// What an element is to the pointer.
PointerSpot SpotOf(const AboutElement& element);

// The spot under the pointer: that of the front element for which
// `holds(element)` (the front-end's measure of where the element stands)
// says the pointer is on it; the surface when there is none. Where a link
// and a later text overlap, the later one wins.
template <typename Holds>
PointerSpot SpotUnder(Holds&& holds)
{
    for (auto element = std::rbegin(AboutElements); element != std::rend(AboutElements); ++element) {
        if (holds(*element))
            return SpotOf(*element);
    }
    return {};
}

class AboutLinks {
public:
    AboutLinks(Shell& shell, MessageBoxes& boxes) : shell_(shell), boxes_(boxes) {}

    // Called with the link index whenever an underline flag changes.
    void SetUnderlineChanged(std::function<void(int, bool)> changed) { changed_ = std::move(changed); }

    void Hover(int link);
    // Takes the underline off every link.
    void Clear();
    // Opens the link's target; the dialog stays open whatever happens.
    void Open(int link);

    bool Underlined(int link) const { return underlined_.at(link); }

    // The pointer moved over `spot`.
    void MouseOver(PointerSpot spot);

    // A click opens a link when the left button went down and came up on
    // that same link. Any other button, going down, forgets a press on a
    // link; any button coming up ends the click. The second press of a
    // double click is no press: the front-end leaves it out, so a double
    // click opens once.
    void ButtonDown(PointerSpot spot, bool left);
    void ButtonUp(PointerSpot spot, bool left);

private:
    void SetUnderlined(int link, bool underlined);

    Shell& shell_;
    MessageBoxes& boxes_;
    std::array<bool, 3> underlined_{};
    std::function<void(int, bool)> changed_;
    int pressedLink_ = -1;
};

}  // namespace klavion::app
