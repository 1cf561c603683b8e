#include "frontends/qt/desktop/stamping_application.h"

#include <QInputEvent>

#include "core/midi/message_time.h"

namespace klavion::desktop {

bool StampingApplication::notify(QObject* receiver, QEvent* event)
{
    if (event == nullptr || !event->isInputEvent())
        return QApplication::notify(receiver, event);
    // On X11 and Wayland an event's time is the display server's
    // milliseconds; an event made up by the program has none.
    const auto millis = static_cast<std::uint32_t>(static_cast<const QInputEvent*>(event)->timestamp());
    const midi::InputEventScope scope(midi::StampOfEventMillis(millis, midi::Now()));
    return QApplication::notify(receiver, event);
}

}  // namespace klavion::desktop
