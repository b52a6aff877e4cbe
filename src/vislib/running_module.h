#pragma once
// One started module on a thread of its own: Init, then Render at the
// module's delay with fresh audio data, then Quit, all on that thread.
//
// THREADS. The methods are called from the player's thread and never wait for
// the module, except WaitEnded for the time it is given. The module's thread
// keeps what it uses (the library, the module, the song information) alive
// by itself, so a module that hangs in Render can be left behind: the player
// goes on, and the thread ends whenever the module returns.

#include <chrono>
#include <memory>
#include <thread>

#include "audio/audio_library.h"
#include "vislib/plugin_library.h"
#include "winamp_vis.h"

namespace tavo::vislib {

class RunningModule {
  public:
    // Bounds on the module's delayMs between two Render calls.
    static constexpr int kShortestDelayMs = 5;
    static constexpr int kLongestDelayMs = 1000;
    // How long the destructor waits for a module to end before leaving its
    // thread behind.
    static constexpr std::chrono::milliseconds kExitWait{1000};

    // Starts the thread at once. The audio library must outlive this object.
    RunningModule(std::shared_ptr<PluginLibrary> library, int moduleIndex,
                  audio::AudioLibrary& audio);
    // Asks the module to end and waits for it at most kExitWait.
    ~RunningModule();

    RunningModule(const RunningModule&) = delete;
    RunningModule& operator=(const RunningModule&) = delete;

    const PluginLibrary& Library() const;
    int ModuleIndex() const { return moduleIndex_; }
    winampVisModule* Module() const;

    void SetChannel(audio::DWORD channel);
    audio::DWORD Channel() const;
    void SetPlaying(bool playing);
    void SetRendering(bool rendering);
    void SetSongInfo(const tavoVisSongInfo& info);
    void SetPosition(int positionMs);
    void ClearSongInfo();

    // Asks the module to end after the Render it may be in; returns at once.
    void RequestStop();
    // True once the module's thread has left the module for good (Init
    // failed, Render asked to stop, or Quit returned).
    bool Ended() const;
    // Waits at most `timeout` for Ended.
    bool WaitEnded(std::chrono::milliseconds timeout) const;
    // Processor time of the module's thread so far, in seconds.
    double CpuSeconds() const;

  private:
    struct Shared;
    static void Run(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
    int moduleIndex_;
    std::thread thread_;
};

}  // namespace tavo::vislib
