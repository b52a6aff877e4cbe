#pragma once
// The application object. An exception that escapes an event handler is shown
// in an error box with its message, captioned with the application title; the
// action it interrupted stops and the player goes on.

#include <QApplication>
#include <exception>

namespace tavo::startup {

class GuardedApplication : public QApplication {
    Q_OBJECT
  public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The error box of an exception nobody handled: no owner window, the
    // application title as caption, the error icon.
    static void Report(const std::exception& error);
};

}  // namespace tavo::startup
