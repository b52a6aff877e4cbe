#include "platform/instance_channel.h"

#include <utility>

#include "platform/hand_off_client.h"
#include "platform/hand_off_frame.h"

namespace tavo::platform {
namespace {
constexpr int kConnectTimeoutMs = 2000;
constexpr int kLockTimeoutMs = 10000;
}  // namespace

InstanceChannel::InstanceChannel(QString folder) : folder_(std::move(folder)) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::SocketPath() const {
    return folder_ + '/' + QLatin1String(kInstanceSocketName);
}

InstanceChannel::Role InstanceChannel::Claim(const QByteArray& handOffText, int ackTimeoutMs) {
    auto lock = std::make_unique<QLockFile>(SocketPath() + QStringLiteral(".lock"));
    if (!lock->tryLock(kLockTimeoutMs)) {
        error_ = QStringLiteral("cannot lock %1").arg(SocketPath() + QStringLiteral(".lock"));
        return Role::Failed;
    }
    HandOffClient client;
    switch (client.Connect(SocketPath(), kConnectTimeoutMs)) {
        case HandOffClient::Connection::Connected:
            // The running player is found; other starts need not wait while
            // it acts on the text.
            lock.reset();
            // The running player drops a longer frame unanswered.
            if (handOffText.size() > qsizetype(kMaxHandOffBytes)) {
                error_ = QStringLiteral(
                             "the hand-off text is %1 bytes long; a hand-off carries "
                             "at most %2 bytes")
                             .arg(handOffText.size())
                             .arg(kMaxHandOffBytes);
                return Role::Failed;
            }
            if (client.Deliver(handOffText, ackTimeoutMs)) {
                return Role::HandedOff;
            }
            error_ = QStringLiteral("the running player did not acknowledge the hand-off");
            return Role::Failed;
        case HandOffClient::Connection::NoPlayer:
            lock_ = std::move(lock);
            return Role::Primary;
        case HandOffClient::Connection::Failed:
            break;
    }
    error_ = QStringLiteral("cannot connect to %1").arg(SocketPath());
    return Role::Failed;
}

bool InstanceChannel::Listen() {
    if (!lock_) {
        error_ = QStringLiteral("Listen() without a claim");
        return false;
    }
    auto server = std::make_unique<HandOffServer>();
    const bool listening = server->Listen(SocketPath());
    lock_.reset();
    if (!listening) {
        error_ = QStringLiteral("cannot listen on %1").arg(SocketPath());
        return false;
    }
    server_ = std::move(server);
    return true;
}

}  // namespace tavo::platform
