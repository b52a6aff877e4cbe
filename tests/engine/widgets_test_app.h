#pragma once
// The application object of the engine's widget tests, and a wait that lets
// the event loop run until a condition holds.

#include <QApplication>
#include <QDeadlineTimer>
#include <functional>

namespace tavo::testing {

inline QApplication& EnsureWidgetsApp() {
    static int argc = 1;
    static char name[] = "engine_dialogs_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Runs the event loop until `done` holds or 10 s have passed; returns `done`.
inline bool RunEventsUntil(const std::function<bool()>& done) {
    QDeadlineTimer guard(10000);
    while (!done() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}  // namespace tavo::testing
