#pragma once
// One band's parameters, handed from a control thread to the mixer thread
// without a lock on the mixer's side.
//
// Writers (any thread) are serialised by a mutex among themselves; the reader
// (the mixer) never locks: it takes a sequence-counted snapshot and, when a
// write is in progress at that moment, simply keeps its previous parameters
// and looks again at its next block.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "audio/audio_library.h"

namespace tavo::audio::dsp {

class PeakEqParameterSlot {
  public:
    PeakEqParameterSlot();

    // Any thread. Stores params (its lBand is kept as given).
    void Store(const BFX_PEAKEQ& params);
    // Any thread except the mixer: the last stored parameters.
    BFX_PEAKEQ Load() const;

    // Mixer thread, never blocks. Returns true and fills out when parameters
    // newer than lastSeen were published and read consistently; lastSeen is
    // then updated. Returns false when nothing new could be read.
    bool TryReadNewer(uint32_t& lastSeen, BFX_PEAKEQ& out) const;

  private:
    mutable std::mutex writeMutex_;
    BFX_PEAKEQ stored_{};  // guarded by writeMutex_

    std::atomic<uint32_t> sequence_{0};  // odd while a write is in progress
    std::atomic<int32_t> band_{0};
    std::atomic<float> bandwidth_{1.0f};
    std::atomic<float> q_{0.0f};
    std::atomic<float> center_{1000.0f};
    std::atomic<float> gain_{0.0f};
    std::atomic<int32_t> channelMask_{BFX_CHANALL};
};

}  // namespace tavo::audio::dsp
