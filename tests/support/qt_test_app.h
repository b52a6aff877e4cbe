#pragma once
// The Qt application object of a test process, and waits that let its event
// loop run. Every test sets up its own platform: offscreen, unless whoever
// runs the test chose another in QT_QPA_PLATFORM.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <functional>
// The kinds of application object a test's Qt modules can make.
#if __has_include(<QGuiApplication>)
#include <QGuiApplication>
#endif
#if __has_include(<QApplication>)
#include <QApplication>
#endif

namespace tavo::testing {

inline void UseOffscreenUnlessChosen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The process's application object of kind `App`, made on first use and
// kept until the process ends; the one already made when there is one.
template <class App>
App& EnsureApplication() {
    if (auto* existing = qobject_cast<App*>(QCoreApplication::instance()))
        return *existing;
    UseOffscreenUnlessChosen();
    static int argc = 1;
    static char name[] = "tavo_test";
    static char* argv[] = {name, nullptr};
    static App app(argc, argv);
    return app;
}
inline QCoreApplication& EnsureCoreApp() {
    return EnsureApplication<QCoreApplication>();
}
#if __has_include(<QGuiApplication>)
inline QGuiApplication& EnsureGuiApp() {
    return EnsureApplication<QGuiApplication>();
}
#endif
#if __has_include(<QApplication>)
inline QApplication& EnsureWidgetsApp() {
    return EnsureApplication<QApplication>();
}
#endif

// Runs the event loop (when there is an application object) until `done`
// holds or about `seconds` have passed; returns `done`.
inline bool WaitFor(const std::function<bool()>& done, double seconds = 5.0) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > qint64(seconds * 1000))
            return false;
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Outside an event loop deleteLater waits for this.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QThread::msleep(2);
    }
    return true;
}

}  // namespace tavo::testing
