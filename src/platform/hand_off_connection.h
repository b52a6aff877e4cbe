#pragma once
// One incoming hand-off: collects a single frame from its socket without ever
// blocking, hands the text on, acknowledges it and closes. A frame that is
// oversized, cut short, or not complete in time is dropped unanswered.

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <functional>

class QLocalSocket;

namespace tavo::platform {

class HandOffConnection : public QObject {
    Q_OBJECT
  public:
    using Handler = std::function<void(const QByteArray&)>;

    // Takes ownership of `socket`; deletes itself when the connection ends.
    HandOffConnection(QLocalSocket* socket, Handler handler, int timeoutMs,
                      QObject* parent = nullptr);

  private:
    void OnReadyRead();
    void Drop();

    QLocalSocket* socket_;
    Handler handler_;
    QByteArray buffer_;
    QTimer deadline_;
    bool done_ = false;
};

// True when the process at the other end of the connected socket runs as the
// calling user (checked where the system can tell; true where it cannot).
bool PeerIsSameUser(QLocalSocket& socket);

}  // namespace tavo::platform
