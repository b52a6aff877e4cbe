#pragma once
// An exclusive lock on a file, held until it is destroyed. The system drops
// it with its process, so a crash leaves no stale lock behind, and a waiter
// takes it within milliseconds of its release.

#include <QString>
#include <memory>

namespace tavo::platform {

class InstanceLock {
  public:
    // Null when the file cannot be opened or the lock is not free within
    // `timeoutMs`.
    static std::unique_ptr<InstanceLock> Acquire(const QString& path, int timeoutMs);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

  private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace tavo::platform
