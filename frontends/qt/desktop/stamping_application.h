#pragma once
// The Qt front-end's application object. Every input event (a key, a click,
// a pointer move) is handed on with its own time as the stamp of the
// messages it causes (core/midi/message_time.h): a note is placed by when its key
// went down, not by when the window's thread got round to it.
#include <QApplication>

namespace klavion::desktop {

class StampingApplication : public QApplication {
public:
    StampingApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace klavion::desktop
