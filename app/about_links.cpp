/*
 * Decides what pointer moves and clicks mean for the links and opens a link's target through the
 * shell. SpotOf() turns an element into a spot; MouseOver(), ButtonDown() and ButtonUp() act on
 * such spots, the last two sharing pressedLink_. Underline changes go through SetUnderlined(),
 * which tells the front-end.
 */
#include "app/about_links.h"

#include <utility>

#include "app/design/about_texts.h"

namespace klavion::app {

namespace {

constexpr const char* WebAccessTitle = "Web Access";

int LinkOf(PointerSpot spot) { return spot.target == MoveTarget::Link ? spot.link : -1; }

}  // namespace

PointerSpot SpotOf(const AboutElement& element)
{
    if (element.kind != AboutElement::Kind::Text)
        return {MoveTarget::Inert, -1};
    const about::TextPlace& place = about::Texts[element.text];
    switch (place.role) {
    case about::Role::Version:
        return {MoveTarget::Inert, -1};
    case about::Role::Link:
        return {MoveTarget::Link, place.link};
    case about::Role::Plain:
        break;
    }
    return {MoveTarget::Surface, -1};
}

void AboutLinks::SetUnderlined(int link, bool underlined)
{
    if (underlined_.at(link) == underlined)
        return;
    underlined_[link] = underlined;
    if (changed_)
        changed_(link, underlined);
}

// Other links keep their underline until Clear().
void AboutLinks::Hover(int link)
{
    SetUnderlined(link, true);
}

void AboutLinks::Clear()
{
    for (int link = 0; link < 3; ++link)
        SetUnderlined(link, false);
}

void AboutLinks::MouseOver(PointerSpot spot)
{
    switch (spot.target) {
    case MoveTarget::Link:
        Hover(spot.link);
        break;
    case MoveTarget::Surface:
        Clear();
        break;
    case MoveTarget::Inert:
        break;
    }
}

void AboutLinks::ButtonDown(PointerSpot spot, bool left)
{
    pressedLink_ = left ? LinkOf(spot) : -1;
}

void AboutLinks::ButtonUp(PointerSpot spot, bool left)
{
    const int pressed = std::exchange(pressedLink_, -1);
    // The test for pressed >= 0 is needed because LinkOf() also gives -1 off the links: without
    // it, a press and release on plain background would match and open index -1.
    if (left && pressed >= 0 && LinkOf(spot) == pressed)
        Open(pressed);
}

void AboutLinks::Open(int link)
{
    const ShellOutcome outcome =
        shell_.ShellExecuteA("Open", Links[link].target, "", "", ShowMaximized);
    // Tested before the result, which DesktopShell leaves at 0 beside an error and which would
    // then read as a failure code. Without an error, a result of 31 shows "Unable to open document
    // (31)".
    if (outcome.error) {
        boxes_.MsgBox(outcome.error->description + " (" + std::to_string(outcome.error->number) + ")",
                      StopIcon, WebAccessTitle);
    } else if (outcome.result <= 32) {
        boxes_.MsgBox("Unable to open document (" + std::to_string(outcome.result) + ")", StopIcon,
                      WebAccessTitle);
    }
    Clear();
}

}  // namespace klavion::app
