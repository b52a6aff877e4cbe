#pragma once
// An output stepped by hand, for deterministic tests: nothing is consumed
// until Consume is called, and the consumed frames are handed back.

#include <cstddef>
#include <vector>

#include "audio/output.h"

namespace tavo::audio {

class OutputManual : public Output {
  public:
    bool Open(SampleRing& ring, int rate) override;
    bool Start() override { return ring_ != nullptr; }
    void Close() override {}
    int64_t LatencyFrames() const override { return 0; }

    // Waits (up to about two seconds) until the mixer has `frames` frames
    // ready, takes them and returns them interleaved; fewer on time-out.
    std::vector<float> Consume(size_t frames);
    // Consume as a device paces it: the mixer has refilled the ring before
    // the next read whenever half of it is free, as it does in time for a
    // device that reads in real time.
    std::vector<float> ConsumeAsDevice(size_t frames);
    // Waits (up to about two seconds) until the mixer has at least `frames`
    // frames ready, taking none; false on time-out.
    bool WaitForReady(size_t frames) const;
    int Rate() const { return rate_; }

  private:
    SampleRing* ring_ = nullptr;
    int rate_ = 0;
};

}  // namespace tavo::audio
