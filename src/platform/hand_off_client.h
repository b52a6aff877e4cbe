#pragma once
// The sending side of the hand-off, used by a second start. Blocking: the
// second start has nothing else to do while it waits.

#include <QByteArray>
#include <QLocalSocket>
#include <QString>

namespace tavo::platform {

class HandOffClient {
  public:
    enum class Connection {
        Connected,
        NoPlayer,  // no socket, or a socket left behind by a player that is gone
        Failed,
    };

    enum class Delivery {
        Acknowledged,
        // The player closed the connection without acting on the text: it is
        // closing, and another start may take its place.
        Refused,
        Failed,  // not acknowledged in time, or the text is too long
    };

    Connection Connect(const QString& socketPath, int timeoutMs);
    // Sends the text and waits until the running player has acted on it.
    Delivery Deliver(const QByteArray& text, int ackTimeoutMs);

  private:
    QLocalSocket socket_;
};

}  // namespace tavo::platform
