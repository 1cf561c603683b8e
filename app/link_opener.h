#pragma once
// Opening a web or mail link with the user's default application.
#include <string>

namespace klavion::app {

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

}  // namespace klavion::app
