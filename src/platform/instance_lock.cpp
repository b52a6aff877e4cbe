#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <cerrno>

namespace tavo::platform {

namespace {
// How often a waiter looks again: short against a start, long against the
// processor time of many waiting starts.
constexpr useconds_t kRetryMicroseconds = 2000;
}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const QString& path, int timeoutMs) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return nullptr;
    }
    QDeadlineTimer deadline(timeoutMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired()) {
            ::close(fd);
            return nullptr;
        }
        ::usleep(kRetryMicroseconds);
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    ::close(fd_);
}

}  // namespace tavo::platform
