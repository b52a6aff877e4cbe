#pragma once
// Devices 1 and up: an SDL2 audio device (1 is the system's default output,
// 2... the outputs SDL lists, in its order). Only SDL's audio subsystem is
// used. The device callback has the mixer fill the ring with the frames it
// is about to take (RingFiller), copies them and fills any shortfall with
// silence. Its buffer lasts up to kPeriodMilliseconds at every rate (43 to
// 46 ms at 48 and 44.1 kHz): each callback is a wake-up of a thread, and
// wake-ups cost far more than the mixing they do, while a change made now is
// still heard within a buffer.

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "audio/output.h"

namespace tavo::audio {

class OutputSdl : public Output {
  public:
    static constexpr int kPeriodMilliseconds = 50;

    explicit OutputSdl(int device) : device_(device) {}
    ~OutputSdl() override;
    bool Open(SampleRing& ring, int rate) override;
    bool Start() override;
    void Close() override;
    int64_t LatencyFrames() const override { return latency_.load(std::memory_order_relaxed); }
    // The buffer handed to the device at the last callback sounds from then
    // on in real time: the frame heard moves on through it by the clock.
    int64_t HeardFrame(const SampleRing& ring) const override;
    size_t PulledFrames() const override { return size_t(LatencyFrames()); }
    // SDL stopped the device: its sound server or hardware went away.
    bool Lost() const override;
    // Not SDL's disk driver: opening it again would start its file anew.
    bool ClosesWhenIdle() const override;
    void ReleaseThreadState() override;
    void SetFiller(RingFiller* filler) override { filler_ = filler; }
    std::string FailureText() const override { return why_; }
    void SetStreamName(const std::string& name) override { streamName_ = name; }

    // The device buffer asked for at `rate`: the largest power of two of
    // frames (at least a mixer block) that lasts at most kPeriodMilliseconds.
    // SDL's own drivers (dummy, disk and others) take buffers of powers of
    // two only: any other size is fed to them in uneven bursts.
    static int PeriodFrames(int rate);

  private:
    static void Callback(void* self, Uint8* stream, int bytes);
    // Records that the ring has been read up to `read` at `at` (steady
    // nanoseconds; 0: before the device's first callback).
    void HandOver(int64_t read, int64_t at);

    int device_;
    std::string why_;
    std::string streamName_;
    SampleRing* ring_ = nullptr;
    RingFiller* filler_ = nullptr;
    SDL_AudioDeviceID id_ = 0;
    bool subsystem_ = false;
    // Set at each Open; read by HeardFrame from any thread.
    std::atomic<int> rate_{0};
    std::atomic<int64_t> latency_{0};
    std::string printed_;  // the failure last written to standard error
    // The last hand-over: the ring's read count and the steady clock in
    // nanoseconds, consistent as a pair while handOverSeq_ is even.
    std::atomic<uint32_t> handOverSeq_{0};
    std::atomic<int64_t> handOverRead_{0};
    std::atomic<int64_t> handOverAt_{0};
};

}  // namespace tavo::audio
