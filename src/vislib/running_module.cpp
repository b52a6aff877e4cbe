/*
 * Runs one plug-in module on its own thread and lets the player steer it through a shared state
 * block. The object and the thread each hold a reference to that block, so either may go first.
 * The setters write into it and the thread picks the values up as it goes round. The thread passes
 * through Init, a paced loop of feeding and Render, then Quit, and finally marks itself ended.
 */
#include "vislib/running_module.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "vislib/module_feed.h"

namespace tavo::vislib {

struct RunningModule::Shared {
    Shared(std::shared_ptr<PluginLibrary> lib, winampVisModule* mod, audio::AudioLibrary& a)
        : library(std::move(lib)), module(mod), audio(a) {
        host.size = sizeof(host);
        host.getSongInfo = &Shared::GetSongInfo;
        // The record points back at its owner, so a Shared must stay at the address where it was
        // built.
        host.hostData = this;
    }

    static int GetSongInfo(const tavoVisHost* host, tavoVisSongInfo* info) {
        if (host == nullptr || info == nullptr || host->hostData == nullptr)
            return 0;
        auto* self = static_cast<Shared*>(host->hostData);
        std::lock_guard lock(self->songMutex);
        if (!self->hasSong)
            return 0;
        *info = self->song;
        return 1;
    }

    std::shared_ptr<PluginLibrary> library;
    winampVisModule* module;
    audio::AudioLibrary& audio;
    tavoVisHost host{};

    // Guards stop and ended; both condition variables wait on it.
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool ended = false;
    mutable std::condition_variable endedWake;

    std::atomic<audio::DWORD> channel{0};
    std::atomic<bool> playing{true};
    std::atomic<bool> rendering{true};

    std::mutex songMutex;
    tavoVisSongInfo song{};
    bool hasSong = false;

    std::atomic<bool> clockKnown{false};
    clockid_t clock{};
    // Negative until the thread has stored its total, which tells CpuSeconds which source to use.
    std::atomic<double> finalCpu{-1.0};
};

namespace {

double ClockSeconds(clockid_t clock) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0)
        return 0.0;
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A plug-in's calls never let an exception out into the host's thread.
template <typename Call>
int Guarded(Call call, int onFailure) {
    // The caller picks the value that stands for failure: a throwing Init counts as not started, a
    // throwing Render ends the loop, and a throw from Quit is ignored.
    try {
        return call();
    } catch (...) {
        return onFailure;
    }
}

}  // namespace

RunningModule::RunningModule(std::shared_ptr<PluginLibrary> library, int moduleIndex,
                             audio::AudioLibrary& audio)
    : moduleIndex_(moduleIndex) {
    // Fetched before the next line moves the library pointer away. The index must name an existing
    // module, because Run dereferences the result unchecked.
    winampVisModule* module = library->Module(moduleIndex);
    shared_ = std::make_shared<Shared>(std::move(library), module, audio);
    thread_ = std::thread(&RunningModule::Run, shared_);
}

// A std::thread destroyed while joinable terminates the process, so it is either joined or
// detached. Once ended is set the thread has left the module and the join is short; a hanging
// thread keeps Shared through its own reference.
RunningModule::~RunningModule() {
    RequestStop();
    if (WaitEnded(kExitWait))
        thread_.join();
    else
        thread_.detach();
}

const PluginLibrary& RunningModule::Library() const {
    return *shared_->library;
}
winampVisModule* RunningModule::Module() const {
    return shared_->module;
}

void RunningModule::SetChannel(audio::DWORD channel) {
    shared_->channel.store(channel);
}
audio::DWORD RunningModule::Channel() const {
    return shared_->channel.load();
}
void RunningModule::SetPlaying(bool playing) {
    shared_->playing.store(playing);
}
void RunningModule::SetRendering(bool rendering) {
    shared_->rendering.store(rendering);
}

void RunningModule::SetSongInfo(const tavoVisSongInfo& info) {
    std::lock_guard lock(shared_->songMutex);
    shared_->song = info;
    // Terminates the title whatever the caller passed, so a module can read it as a C string.
    shared_->song.title[sizeof(shared_->song.title) - 1] = '\0';
    shared_->hasSong = true;
}

void RunningModule::SetPosition(int positionMs) {
    std::lock_guard lock(shared_->songMutex);
    // Leaves hasSong alone: a position set before any song stays invisible to GetSongInfo, and the
    // next SetSongInfo overwrites it.
    shared_->song.positionMs = positionMs;
}

void RunningModule::ClearSongInfo() {
    std::lock_guard lock(shared_->songMutex);
    shared_->song = tavoVisSongInfo{};
    shared_->hasSong = false;
}

void RunningModule::RequestStop() {
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the thread's
        // check of stop and its going to sleep.
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->wake.notify_all();
}

bool RunningModule::Ended() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->ended;
}

bool RunningModule::WaitEnded(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(shared_->mutex);
    return shared_->endedWake.wait_for(lock, timeout, [&] { return shared_->ended; });
}

double RunningModule::CpuSeconds() const {
    const double final = shared_->finalCpu.load();
    if (final >= 0.0)
        return final;
    return shared_->clockKnown.load() ? ClockSeconds(shared_->clock) : 0.0;
}

void RunningModule::Run(std::shared_ptr<Shared> shared) {
    // The clock id is written before clockKnown is set, so a reader that sees true also sees a
    // valid id.
    if (pthread_getcpuclockid(pthread_self(), &shared->clock) == 0)
        shared->clockKnown.store(true);
    winampVisModule& module = *shared->module;
    module.hwndParent = &shared->host;
    module.hDllInstance = shared->library->Handle();

    auto stopRequested = [&] {
        std::lock_guard lock(shared->mutex);
        return shared->stop;
    };
    const bool started = module.Init != nullptr && module.Render != nullptr &&
                         module.Quit != nullptr &&
                         Guarded([&] { return module.Init(&module); }, 1) == 0;
    if (started) {
        ModuleFeed feed(shared->audio);
        auto next = std::chrono::steady_clock::now();
        for (;;) {
            const int delay = std::clamp(module.delayMs, kShortestDelayMs, kLongestDelayMs);
            // Deadlines advance from the previous deadline, not from the end of Render. With a
            // delay of 33 ms, a round that takes 10 ms leaves a wait of 23 ms. After one of 50 ms
            // the deadline is 17 ms past and moves to now, so missed rounds are not made up in a
            // burst.
            next += std::chrono::milliseconds(delay);
            const auto now = std::chrono::steady_clock::now();
            if (next < now)
                next = now;
            {
                std::unique_lock lock(shared->mutex);
                if (shared->wake.wait_until(lock, next, [&] { return shared->stop; }))
                    break;
            }
            // A paused module keeps its pace and still reacts to a stop, since the wait comes
            // first in each round.
            if (!shared->rendering.load())
                continue;
            feed.Fill(shared->channel.load(), shared->playing.load(), module);
            if (Guarded([&] { return module.Render(&module); }, 1) != 0 || stopRequested())
                break;
        }
        Guarded(
            [&] {
                module.Quit(&module);
                return 0;
            },
            0);
    }
    // Must come before ended is set: from then on VisHost may start the same module on another
    // thread, and a late reset would wipe the new host pointer.
    module.hwndParent = nullptr;
    // Saved by the thread itself, because its processor clock cannot be relied on once it is gone.
    shared->finalCpu.store(shared->clockKnown.load() ? ClockSeconds(shared->clock) : 0.0);
    {
        std::lock_guard lock(shared->mutex);
        shared->ended = true;
    }
    shared->endedWake.notify_all();
}

}  // namespace tavo::vislib
