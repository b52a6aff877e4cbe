#pragma once
// The parameters of all bands of one peaking equalizer, handed from control
// threads to the mixer thread. One short lock guards the whole block: writers
// take it, the mixer only tries it and, when a writer holds it at that moment,
// keeps the parameters it has and looks again at its next block.

#include <array>
#include <cstdint>
#include <mutex>

#include "audio/audio_library.h"

namespace tavo::audio::dsp {

template <int kBands>
class PeakEqParameters {
  public:
    PeakEqParameters() {
        for (int i = 0; i < kBands; ++i)
            bands_[size_t(i)].lBand = i;
    }

    // Any thread. `band` must be in range.
    void Store(const BFX_PEAKEQ& params) {
        std::lock_guard lock(mutex_);
        bands_[size_t(params.lBand)] = params;
        ++versions_[size_t(params.lBand)];
    }
    BFX_PEAKEQ Load(int band) const {
        std::lock_guard lock(mutex_);
        return bands_[size_t(band)];
    }

    // Mixer thread, never waits. Copies every band whose version differs from
    // seen[band] into out and updates seen; false when the lock was busy.
    bool TryReadChanged(std::array<uint32_t, kBands>& seen, std::array<BFX_PEAKEQ, kBands>& out,
                        std::array<bool, kBands>& changed) const {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock())
            return false;
        for (size_t i = 0; i < size_t(kBands); ++i) {
            changed[i] = versions_[i] != seen[i];
            if (changed[i]) {
                out[i] = bands_[i];
                seen[i] = versions_[i];
            }
        }
        return true;
    }

  private:
    mutable std::mutex mutex_;
    std::array<BFX_PEAKEQ, kBands> bands_{};
    std::array<uint32_t, kBands> versions_{};
};

}  // namespace tavo::audio::dsp
