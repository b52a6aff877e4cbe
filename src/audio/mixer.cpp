#include "audio/mixer.h"

#include <algorithm>
#include <chrono>

namespace tavo::audio {

Mixer::Mixer(SampleRing& ring, int rate, const HandleTable<Stream>& streams, EndListener onEndMixed,
             MixerPaced* paced)
    : ring_(ring),
      paced_(paced),
      rate_(rate),
      streams_(streams),
      onEndMixed_(std::move(onEndMixed)),
      // Once half the ring is free: big enough chunks to keep wake-ups rare,
      // while the ring still holds half its length when the mixer wakes.
      refill_(
          std::max<size_t>(kBlockFrames, ring.CapacityFrames() / 2 / kBlockFrames * kBlockFrames)),
      master_(rate),
      block_(kBlockFrames * 2) {
    master_.SetRampFrames(refill_);
}

Mixer::~Mixer() {
    Stop();
}

void Mixer::Start() {
    if (running_)
        return;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
}

void Mixer::Stop() {
    {
        std::lock_guard lock(sleepMutex_);
        running_ = false;
    }
    sleep_.notify_all();
    ring_.Close();
    if (thread_.joinable())
        thread_.join();
}

bool Mixer::MixBlock(float* out, int frames, int64_t outputStart) {
    std::fill(out, out + 2 * frames, 0.0f);
    bool ended = false;
    bool sounded = false;
    streams_.ForEach([&](DWORD, Stream& stream) {
        if (stream.MixInto(out, frames, outputStart, sounded))
            ended = true;
    });
    // After silence there is nothing to glide from: a master volume set while
    // nothing was heard holds from the first frame that sounds.
    if (!soundedBefore_)
        master_.JumpToTarget();
    master_.Process(out, size_t(frames), 2);
    soundedBefore_ = sounded;
    return ended;
}

void Mixer::Run() {
    using Clock = std::chrono::steady_clock;
    auto windowStart = Clock::now();
    Clock::duration busy{};
    while (running_) {
        if (paced_)
            paced_->TakePlayed();
        const auto start = Clock::now();
        while (ring_.FreeFrames() >= size_t(kBlockFrames) && running_) {
            const bool ended = MixBlock(block_.data(), kBlockFrames, ring_.FramesWritten());
            ring_.Write(block_.data(), kBlockFrames);
            if (ended && onEndMixed_)
                onEndMixed_();
        }
        busy += Clock::now() - start;
        const auto now = Clock::now();
        const auto window = now - windowStart;
        if (window >= std::chrono::milliseconds(500)) {
            cpu_.store(float(100.0 * std::chrono::duration<double>(busy).count() /
                             std::chrono::duration<double>(window).count()),
                       std::memory_order_relaxed);
            busy = {};
            windowStart = now;
        }
        if (paced_)
            SleepUntil(paced_->RoomAt(refill_));
        else
            ring_.WaitForRoom(refill_);
    }
}

void Mixer::SleepUntil(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(sleepMutex_);
    sleep_.wait_until(lock, until, [this] { return !running_; });
}

}  // namespace tavo::audio
