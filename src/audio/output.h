#pragma once
// Where the mixed sound goes: an audio device, or a clock standing in for one.
//
// THREADS. Open, Start and Close are called by the library on the caller's
// thread. The output then reads the ring from its own thread (the device
// callback, or the test that steps it), and plays silence when the ring runs
// dry. An output that pulls (PulledFrames) has the mixer fill the ring on
// that thread first (RingFiller), just before it reads; any other reader
// only copies frames out of the ring and never waits for the mixer. An
// output paced by the mixer (MixerPaced) has no reader of its own: the mixer
// thread takes the played frames for it. LatencyFrames and HeardFrame may be
// called from any thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/sample_ring.h"

namespace tavo::audio {

// A clock standing in for a device's reader. Every thread woken costs far
// more than the little it does here, so the mixer thread, which wakes anyway
// to refill the ring, drops the played frames itself and then sleeps until
// the clock has made room again.
class MixerPaced {
  public:
    virtual ~MixerPaced() = default;
    // Mixer thread: takes from the ring the frames the clock has played.
    virtual void TakePlayed() = 0;
    // When at least `frames` frames of the ring will be free.
    virtual std::chrono::steady_clock::time_point RoomAt(size_t frames) const = 0;
};

// What a device's thread calls to have the ring filled just in time. That
// thread wakes for every device buffer anyway; mixing there, rather than on
// a thread of its own woken with it, halves the wake-ups of steady playback.
class RingFiller {
  public:
    virtual ~RingFiller() = default;
    // Device thread: mixes until at least `frames` frames are readable, or
    // less than a mixer block is free.
    virtual void FillFor(size_t frames) = 0;
};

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
    // Non-null when the mixer thread paces this output instead of a reader.
    virtual MixerPaced* PacedByMixer() { return nullptr; }
    // After Open: the frames the device's thread takes at each wake-up when
    // it has the mixer fill the ring for it (SetFiller, before Start); 0 when
    // the mixer keeps the ring full from a thread of its own.
    virtual size_t PulledFrames() const { return 0; }
    virtual void SetFiller(RingFiller*) {}
    // After Start: the device stopped by itself (its server or hardware went
    // away); it has to be closed and opened again.
    virtual bool Lost() const { return false; }
    // Whether closing it while nothing is heard saves anything (a device or
    // a server's stream) and loses nothing.
    virtual bool ClosesWhenIdle() const { return false; }
    // After a failed Open: why, for a person to read.
    virtual std::string FailureText() const { return {}; }
    // The name a sound server shows for what plays, from the next Open on.
    virtual void SetStreamName(const std::string&) {}
    // Called by a thread of the library's own that opened or closed the
    // output, as it ends: frees what the device layer keeps for that thread.
    virtual void ReleaseThreadState() {}
};

}  // namespace tavo::audio
