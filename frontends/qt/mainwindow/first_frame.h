#pragma once
// Runs something once a widget has drawn its first frame: for work that
// would otherwise compete with that frame.
#include <QWidget>

#include <functional>

namespace klavion::mainwindow {

// `then` runs on the widget's thread, from the event loop, after the
// widget's first paint has finished.
void AfterFirstFrame(QWidget& widget, std::function<void()> then);

}  // namespace klavion::mainwindow
