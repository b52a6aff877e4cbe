#pragma once
// At most one player per user: the first start becomes the running player and
// listens on the "TTavoForm" socket of the user's runtime folder; a later start
// hands its text to it. A running player is reached without any lock; only
// when none answers are the check and the claim of the socket made under a
// lock file, so two starts at the same moment cannot both become the player.
// A player that is closing gives the socket up (Release()), and a start whose
// text it turned away looks again.

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/hand_off_server.h"

namespace tavo::platform {

class InstanceLock;

class InstanceChannel {
  public:
    enum class Role {
        Primary,    // this process is to be the player: call Listen()
        HandedOff,  // a running player has acted on the text
        Failed,     // neither worked (reason in Error())
    };

    // How long a second start waits for the running player to act on its text,
    // which it may do only once its windows are built.
    static constexpr int kAckTimeoutMs = 30000;

    // `folder`: a private runtime folder (UserRuntimeFolder()).
    explicit InstanceChannel(QString folder);
    ~InstanceChannel();

    // Hands the text to a running player, or finds that there is none. In the
    // latter case the lock stays held until Listen(), so that the process may
    // first set up what a server needs (the application object) while other
    // starts wait. Needs no application object itself.
    Role Claim(const QByteArray& handOffText, int ackTimeoutMs = kAckTimeoutMs);
    // After Role::Primary: listens on the socket, replacing a stale one, and
    // releases the lock. Needs a QCoreApplication.
    bool Listen();
    HandOffServer* Server() { return server_.get(); }
    // The player's close has begun: a later start becomes the player itself.
    void Release();
    QString SocketPath() const;
    const QString& Error() const { return error_; }

  private:
    QString folder_;
    std::unique_ptr<InstanceLock> lock_;
    std::unique_ptr<HandOffServer> server_;
    QString error_;
};

}  // namespace tavo::platform
