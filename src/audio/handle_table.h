#pragma once
// Handles of one kind (streams, effects) and the objects they name. Handles
// are never reused, so a freed handle stays unknown. The lock is short: it
// guards the table, never the objects' own work, except that ForEach runs
// its visitor under it (the mixer's block, so that no stream is freed while
// being mixed).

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
    std::vector<std::shared_ptr<T>> TakeAll() {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<T>> all;
        for (auto& [handle, object] : items_)
            all.push_back(std::move(object));
        items_.clear();
        return all;
    }
    template <class Visitor>
    void ForEach(Visitor&& visit) const {
        std::lock_guard lock(mutex_);
        for (const auto& [handle, object] : items_)
            visit(handle, *object);
    }

  private:
    mutable std::mutex mutex_;
    std::map<DWORD, std::shared_ptr<T>> items_;
    DWORD next_;
};

}  // namespace tavo::audio
