#pragma once
// Device 0, "no sound": a pacing thread takes frames from the ring at the
// real-time rate and drops them, so playback advances without hardware. Like
// a device with a buffer, it takes a few tens of milliseconds ahead each time
// it wakes, and tells from the clock which of those frames is sounding now.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "audio/output.h"

namespace tavo::audio {

class OutputNull : public Output {
  public:
    ~OutputNull() override;
    bool Open(SampleRing& ring, int rate) override;
    bool Start() override;
    void Close() override;
    int64_t LatencyFrames() const override;
    int64_t HeardFrame(const SampleRing& ring) const override;

  private:
    using Clock = std::chrono::steady_clock;

    void Run();
    // Frames of real time since Start.
    int64_t ClockFrames(Clock::time_point now) const;
    // Frames taken but not yet heard at clock frame `now` (mutex_ held).
    int64_t BufferedAt(int64_t now) const { return std::max<int64_t>(0, emptyAt_ - now); }

    SampleRing* ring_ = nullptr;
    int rate_ = 0;
    Clock::time_point start_;
    mutable std::mutex mutex_;  // taken_ and emptyAt_, held only to update or read them
    int64_t taken_ = 0;         // frames taken from the ring
    int64_t emptyAt_ = 0;       // clock frame at which the last of them has sounded
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool running_ = false;
    std::thread thread_;
};

}  // namespace tavo::audio
