#pragma once
// Handles of one kind (streams, effects) and the objects they name. Handles
// are never reused, so a freed handle stays unknown. An object retired from
// its handle is unknown at once but still visited by ForEach until Reap lets
// it go (a freed stream still sounding its last few milliseconds). The lock
// is short: it guards the table, never the objects' own work, except that
// ForEach runs its visitor under it (the mixer's block, so that no stream is
// freed while being mixed).

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/audio_library.h"

namespace tavo::audio {

template <class T>
class HandleTable {
  public:
    explicit HandleTable(DWORD first) : next_(first) {}

    DWORD Add(std::shared_ptr<T> object) {
        std::lock_guard lock(mutex_);
        const DWORD handle = next_++;
        items_.emplace(handle, std::move(object));
        return handle;
    }
    std::shared_ptr<T> Get(DWORD handle) const {
        std::lock_guard lock(mutex_);
        auto it = items_.find(handle);
        return it == items_.end() ? nullptr : it->second;
    }
    // The caller lets the object go outside the lock.
    std::shared_ptr<T> Remove(DWORD handle) {
        std::lock_guard lock(mutex_);
        auto it = items_.find(handle);
        if (it == items_.end())
            return nullptr;
        auto object = std::move(it->second);
        items_.erase(it);
        return object;
    }
    // Makes the handle unknown; its object stays visited until reaped.
    // False when the handle was unknown already.
    bool Retire(DWORD handle) {
        std::lock_guard lock(mutex_);
        auto it = items_.find(handle);
        if (it == items_.end())
            return false;
        retired_.push_back(std::move(it->second));
        items_.erase(it);
        return true;
    }
    // Removes the retired objects that `done` accepts; the caller lets them go
    // outside the lock.
    template <class Done>
    std::vector<std::shared_ptr<T>> Reap(Done&& done) {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<T>> reaped;
        for (auto it = retired_.begin(); it != retired_.end();) {
            if (done(**it)) {
                reaped.push_back(std::move(*it));
                it = retired_.erase(it);
            } else {
                ++it;
            }
        }
        return reaped;
    }
    std::vector<std::shared_ptr<T>> TakeAll() {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<T>> all;
        for (auto& [handle, object] : items_)
            all.push_back(std::move(object));
        items_.clear();
        for (auto& object : retired_)
            all.push_back(std::move(object));
        retired_.clear();
        return all;
    }
    // Visits the objects with handles, then the retired ones (handle 0).
    template <class Visitor>
    void ForEach(Visitor&& visit) const {
        std::lock_guard lock(mutex_);
        for (const auto& [handle, object] : items_)
            visit(handle, *object);
        for (const auto& object : retired_)
            visit(DWORD(0), *object);
    }

  private:
    mutable std::mutex mutex_;
    std::map<DWORD, std::shared_ptr<T>> items_;
    std::vector<std::shared_ptr<T>> retired_;
    DWORD next_;
};

}  // namespace tavo::audio
