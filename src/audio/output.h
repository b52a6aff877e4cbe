#pragma once
// Where the mixed sound goes: an audio device, or a clock standing in for one.
//
// THREADS. Open, Start and Close are called by the library on the caller's
// thread. The output then reads the ring from its own thread (the device
// callback, a pacing thread, or the test that steps it): that reader only
// copies frames out of the ring, never waits for the mixer, and plays silence
// when the ring runs dry. LatencyFrames and HeardFrame may be called from any
// thread.

#include <cstdint>

#include "audio/sample_ring.h"

namespace tavo::audio {

class Output {
  public:
    virtual ~Output() = default;

    // Prepares the device for interleaved float frames of ring.Channels()
    // channels at `rate` Hz; nothing is played before Start.
    virtual bool Open(SampleRing& ring, int rate) = 0;
    virtual bool Start() = 0;
    virtual void Close() = 0;
    // Frames taken from the ring that are not yet heard.
    virtual int64_t LatencyFrames() const = 0;
    // The ring frame (counted from its first) being heard now.
    virtual int64_t HeardFrame(const SampleRing& ring) const {
        return ring.FramesRead() - LatencyFrames();
    }
};

}  // namespace tavo::audio
