#pragma once
// The end of the desktop session as the player hears of it: SIGTERM and
// SIGHUP, caught for the rest of the run and reported on the user-interface
// thread through a pipe (a signal handler may do nothing else safely).

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace tavo::startup {

class SessionEnd : public QObject {
    Q_OBJECT
  public:
    // Null when the pipe cannot be made; the signals then end the process
    // as before.
    static std::unique_ptr<SessionEnd> Watch();
    ~SessionEnd() override;

    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

  signals:
    // Once, at the first of the signals.
    void requested();

  private:
    SessionEnd(int readEnd, int writeEnd);
    void Drain();

    int readEnd_;
    int writeEnd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool reported_ = false;
};

}  // namespace tavo::startup
