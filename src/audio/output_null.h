#pragma once
// Device 0, "no sound": a pacing thread takes frames from the ring at the
// real-time rate and drops them, so playback advances without hardware.

#include <atomic>
#include <thread>

#include "audio/output.h"

namespace tavo::audio {

class OutputNull : public Output {
  public:
    ~OutputNull() override;
    bool Open(SampleRing& ring, int rate) override;
    bool Start() override;
    void Close() override;
    int64_t LatencyFrames() const override { return 0; }

  private:
    void Run();

    SampleRing* ring_ = nullptr;
    int rate_ = 0;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

}  // namespace tavo::audio
