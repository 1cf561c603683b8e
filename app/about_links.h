#pragma once
// The About dialog's three links: underlined while the pointer is over them,
// opened through the shell when clicked, with a "Web Access" message when
// that fails.
#include <array>
#include <functional>

#include "app/message_boxes.h"
#include "app/shell.h"

namespace klavion::app {

// What the element under the pointer does with a mouse move.
enum class MoveTarget {
    Link,     // underlines that link
    Surface,  // the dialog's background, bands, lines and plain labels: clears
    Inert,    // the version line, the icon and the OK button: nothing
};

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

    // The pointer moved over an element of the dialog (`link` for a link).
    void MouseOver(MoveTarget target, int link);

private:
    void SetUnderlined(int link, bool underlined);

    Shell& shell_;
    MessageBoxes& boxes_;
    std::array<bool, 3> underlined_{};
    std::function<void(int, bool)> changed_;
};


}  // namespace klavion::app
