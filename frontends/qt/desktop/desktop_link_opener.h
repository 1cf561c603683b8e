#pragma once
// Links opened with the desktop's default handler.
#include "app/link_opener.h"

namespace klavion::desktop {

// Hands links to the desktop's default handler (xdg-open and friends). The
// link goes over as one argument, never through a command shell.
class DesktopLinkOpener final : public app::LinkOpener {
public:
    app::LinkOutcome Open(const std::string& link) override;
};

}  // namespace klavion::desktop
