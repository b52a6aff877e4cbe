#pragma once
// The receiving side of the hand-off, owned by the running player. Listening
// claims the socket name at once; connections wait in the queue until a
// handler is set, so a hand-off that arrives while the player is still being
// built is acted on once it is ready.

#include <QLocalServer>
#include <QObject>
#include <QString>

#include "platform/hand_off_connection.h"

namespace tavo::platform {

class HandOffServer : public QObject {
    Q_OBJECT
  public:
    static constexpr int kDefaultReadTimeoutMs = 2000;

    explicit HandOffServer(QObject* parent = nullptr);

    // Listens on `socketPath`, reachable by this user only. A socket file
    // already there is taken for one left by a player that is gone (callers
    // first make sure that no player answers on it) and replaced.
    bool Listen(const QString& socketPath);
    void SetHandler(HandOffConnection::Handler handler);
    // Gives up the socket name for good: a player that is closing acts on no
    // more texts. Hand-offs not yet acted on are closed unanswered, so their
    // senders try again and find no player (or the next one).
    void Release();
    // How long one sender may take to deliver its frame.
    void SetReadTimeout(int ms) { readTimeoutMs_ = ms; }

  private:
    void TakePending();

    QLocalServer server_;
    HandOffConnection::Handler handler_;
    int readTimeoutMs_ = kDefaultReadTimeoutMs;
};

}  // namespace tavo::platform
