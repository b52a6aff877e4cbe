#pragma once
// Device 0, "no sound": a clock plays the ring's frames at the real-time rate
// and drops them, so playback advances without hardware. It has no thread of
// its own: the mixer thread takes the played frames when it wakes to refill,
// and sleeps until the clock has made room (MixerPaced). The frames in the
// ring are this device's buffer; the clock tells which of them sounds now.

#include <chrono>
#include <cstdint>
#include <mutex>

#include "audio/output.h"

namespace tavo::audio {

class OutputNull : public Output, public MixerPaced {
  public:
    bool Open(SampleRing& ring, int rate) override;
    bool Start() override;
    void Close() override;
    // Every frame taken has been played; HeardFrame counts those still in the ring.
    int64_t LatencyFrames() const override { return 0; }
    int64_t HeardFrame(const SampleRing& ring) const override;
    MixerPaced* PacedByMixer() override { return this; }

    void TakePlayed() override;
    std::chrono::steady_clock::time_point RoomAt(size_t frames) const override;

  private:
    using Clock = std::chrono::steady_clock;
    using Lock = std::lock_guard<std::mutex>;

    // Frames of real time since Start.
    int64_t ClockFrames(Clock::time_point now) const;
    // Frames of the ring played at clock frame `now` beyond those taken.
    int64_t PlayedSinceTake(const Lock&, int64_t now) const;

    SampleRing* ring_ = nullptr;
    int rate_ = 0;
    mutable std::mutex mutex_;  // all below, held only to update or read them
    bool started_ = false;
    Clock::time_point start_;
    int64_t taken_ = 0;    // frames taken from the ring
    int64_t takenAt_ = 0;  // clock frame of the last take; the ring's frames play on from it
};

}  // namespace tavo::audio
