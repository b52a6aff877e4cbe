#pragma once
// The application object. An exception that escapes an event handler is shown
// in an error box with its message, captioned with the application title; the
// action it interrupted stops and the player goes on.

#include <QApplication>

namespace tavo::startup {

class GuardedApplication : public QApplication {
    Q_OBJECT
  public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tavo::startup
