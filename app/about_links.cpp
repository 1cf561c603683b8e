#include "app/about_links.h"

#include "app/about_texts.h"

namespace klavion::app {

namespace {

constexpr const char* WebAccessTitle = "Web Access";

}  // namespace

void AboutLinks::SetUnderlined(int link, bool underlined)
{
    if (underlined_.at(link) == underlined)
        return;
    underlined_[link] = underlined;
    if (changed_)
        changed_(link, underlined);
}

void AboutLinks::Hover(int link)
{
    SetUnderlined(link, true);
}

void AboutLinks::Clear()
{
    for (int link = 0; link < 3; ++link)
        SetUnderlined(link, false);
}

void AboutLinks::MouseOver(MoveTarget target, int link)
{
    switch (target) {
    case MoveTarget::Link:
        Hover(link);
        break;
    case MoveTarget::Surface:
        Clear();
        break;
    case MoveTarget::Inert:
        break;
    }
}

void AboutLinks::Open(int link)
{
    const ShellOutcome outcome =
        shell_.ShellExecuteA("Open", Links[link].target, "", "", ShowMaximized);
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
