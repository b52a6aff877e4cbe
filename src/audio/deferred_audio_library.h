#pragma once
// The audio library as the player holds it while its module still loads.
//
// Loading the module (FFmpeg, SDL and the hundred-odd libraries they pull in)
// takes the dynamic loader tens of milliseconds that the first window does
// not need. StartLoading() begins that work on a thread of its own; every
// operation forwards to the loaded library, and one called before the load
// has finished waits for it instead of failing. The first operation starts
// the load itself when nothing has.
//
// When the module cannot be loaded, the reason is written to standard error
// once and every operation fails as on a dead handle (FailedAudioLibrary):
// the player's own error boxes for a library that does not start follow.

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "audio/audio_library.h"
#include "audio/failed_audio_library.h"
#include "platform/shared_object.h"

namespace tavo::audio {

// What a load gives: the library and the module its code lives in.
struct LoadedAudioLibrary {
    platform::SharedObject module;  // declared first, so released after the library
    std::unique_ptr<AudioLibrary> library;
    std::string error;  // why there is no library
};

// Loads the module at `path` (see platform::CodeRefusal for what is refused) and makes
// its library.
LoadedAudioLibrary LoadAudioModule(const std::string& path);

class DeferredAudioLibrary final : public AudioLibrary {
  public:
    using Loader = std::function<LoadedAudioLibrary()>;

    explicit DeferredAudioLibrary(Loader loader);
    // The library of the module at `path`.
    static std::unique_ptr<DeferredAudioLibrary> ForModule(std::string path);
    // Waits for a load still running, then frees the library and its module.
    ~DeferredAudioLibrary() override;

    DeferredAudioLibrary(const DeferredAudioLibrary&) = delete;
    DeferredAudioLibrary& operator=(const DeferredAudioLibrary&) = delete;

    // Starts the load on its own thread; does nothing the second time.
    void StartLoading();
    // Waits for the load: empty when the library is there, the reason
    // otherwise.
    std::string LoadError();

    // Every operation waits for the load, then goes to the library.
#define TAVO_FORWARD_AUDIO_OPERATION(Result, Name, Parameters, Arguments, Failure) \
    Result Name Parameters override {                                              \
        return Target().Name Arguments;                                            \
    }
    TAVO_AUDIO_OPERATIONS(TAVO_FORWARD_AUDIO_OPERATION)
#undef TAVO_FORWARD_AUDIO_OPERATION
    // The module's reason when it did not load, the library's otherwise.
    std::string ErrorText() override;

  private:
    // The library every operation goes to, once the load has finished.
    AudioLibrary& Target() {
        AudioLibrary* target = target_.load(std::memory_order_acquire);
        return target ? *target : WaitForLoad();
    }
    AudioLibrary& WaitForLoad();
    // Runs the loader and publishes its result; never throws.
    void Load() noexcept;

    Loader loader_;
    std::once_flag started_;
    std::thread thread_;
    std::promise<void> loadedPromise_;
    std::shared_future<void> loaded_;
    LoadedAudioLibrary result_;
    FailedAudioLibrary failed_;
    std::atomic<AudioLibrary*> target_{nullptr};
};

}  // namespace tavo::audio
