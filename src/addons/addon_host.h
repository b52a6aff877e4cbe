#pragma once
// The add-on host: loads the add-ons of the player's Plugins/ folder, names
// them, runs them on request and passes them the analysis data of every
// analyser tick. Everything here runs on the user-interface thread.
//
// The host is robust against what an add-on returns (a null descriptor, entry
// or text) but trusts its code: add-ons run inside the player's process.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "audio/audio_library.h"
#include "platform/shared_object.h"
#include "tavo_addon.h"

namespace tavo::addons {

// The analyser tick's buffers: the spectrum (the first 512 floats hold the
// FFT1024 magnitudes) and the sample data (the first 2048 bytes filled).
inline constexpr std::size_t kRenderFftFloats = TAVO_FFT_FLOATS;
inline constexpr std::size_t kRenderSampleBytes = TAVO_SAMPLE_BYTES;

class AddonHost {
  public:
    AddonHost() = default;
    AddonHost(const AddonHost&) = delete;
    AddonHost& operator=(const AddonHost&) = delete;
    // Unloads what is still loaded, in loading order.
    ~AddonHost();

    // Loads, in name order, every library of `folder` (see AddonFiles) that
    // exports Tavo_QueryAddon and returns a descriptor; calls its Init with
    // `currentStream`, then its GetName. A library that is no add-on is
    // unloaded again; one that fails to load leaves no trace.
    void LoadAddons(const std::string& folder, audio::HSTREAM currentStream);

    int AddonCount() const { return static_cast<int>(AddonLibs.size()); }
    // The name each add-on gave when it was loaded; empty for a null text.
    std::string Name(int index) const;
    // The add-on's author, asked each time; empty for a null text. Both are
    // empty for an index outside the list and once the add-ons are unloaded.
    std::string Author(int index);
    // Runs the add-on `index`; nothing for an index outside the list.
    void Run(int index);

    // Passes one analyser tick's data to every add-on, in loading order.
    // The buffers are the tick's own; add-ons may read them only during the
    // call. A std::array<uint32_t, 2049> of sample words passes as
    // std::as_bytes(std::span(words)).
    void RenderAddons(const audio::CHANNELINFO& info, std::span<const float, kRenderFftFloats> fft,
                      std::span<const std::byte, kRenderSampleBytes> samples, audio::DWORD left,
                      audio::DWORD right);

    // Unloads every add-on, in loading order, without calling any entry. Asked
    // from inside an add-on's own call (a nested event loop), it waits until
    // that call has returned, so that no add-on's code is unloaded under it.
    // Objects of an add-on's classes that the player would destroy later
    // (waiting for deleteLater, or under the application object or a window)
    // are destroyed first, while their code is still there.
    void UnloadAddons();

  private:
    class CallScope;
    const TAddonInfo* Descriptor(int index) const;
    void UnloadNow();

    std::vector<platform::SharedObject> AddonLibs;
    std::vector<TavoQueryAddonFunc> AddonQueries;
    std::vector<std::string> names_;
    int callDepth_ = 0;
    bool unloadPending_ = false;
    bool unloaded_ = false;
};

}  // namespace tavo::addons
