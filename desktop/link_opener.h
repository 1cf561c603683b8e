#pragma once
// Opening a web or mail link with the user's default application.
#include <string>

namespace klavion::desktop {

struct LinkOutcome {
    enum class Status {
        Opened,
        NoHandler,           // the link is malformed, or nothing handles its kind
        DesktopUnreachable,  // nothing on this system opens links at all
    };
    Status status;
    std::string reason;  // for DesktopUnreachable: a sentence for the user
};

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual LinkOutcome Open(const std::string& link) = 0;
};

// Hands links to the desktop's default handler (xdg-open and friends). The
// link goes over as one argument, never through a command shell.
class DesktopLinkOpener final : public LinkOpener {
public:
    LinkOutcome Open(const std::string& link) override;
};

}  // namespace klavion::desktop
