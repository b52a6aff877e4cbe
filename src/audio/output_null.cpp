#include "audio/output_null.h"

#include <algorithm>

namespace tavo::audio {

namespace {
// How often the pacing thread wakes, and how far ahead it takes frames: two
// periods, so that a late wake-up does not leave a gap.
constexpr auto kPeriod = std::chrono::milliseconds(30);
constexpr int kPeriodsAhead = 2;
}  // namespace

OutputNull::~OutputNull() {
    Close();
}

bool OutputNull::Open(SampleRing& ring, int rate) {
    ring_ = &ring;
    rate_ = rate;
    return true;
}

bool OutputNull::Start() {
    if (!ring_)
        return false;
    std::lock_guard lock(wakeMutex_);
    if (running_)
        return true;
    running_ = true;
    start_ = Clock::now();
    thread_ = std::thread([this] { Run(); });
    return true;
}

void OutputNull::Close() {
    {
        std::lock_guard lock(wakeMutex_);
        running_ = false;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

int64_t OutputNull::ClockFrames(Clock::time_point now) const {
    return std::chrono::duration_cast<std::chrono::microseconds>(now - start_).count() * rate_ /
           1'000'000;
}

int64_t OutputNull::LatencyFrames() const {
    std::lock_guard lock(mutex_);
    return BufferedAt(ClockFrames(Clock::now()));
}

int64_t OutputNull::HeardFrame(const SampleRing&) const {
    // From this output's own count, so that a take in progress is seen whole
    // or not at all.
    std::lock_guard lock(mutex_);
    return taken_ - BufferedAt(ClockFrames(Clock::now()));
}

void OutputNull::Run() {
    const int64_t ahead = std::chrono::duration_cast<std::chrono::microseconds>(kPeriod).count() *
                          kPeriodsAhead * rate_ / 1'000'000;
    std::unique_lock wakeLock(wakeMutex_);
    while (running_) {
        wakeLock.unlock();
        const int64_t now = ClockFrames(Clock::now());
        {
            std::lock_guard lock(mutex_);
            const int64_t buffered = BufferedAt(now);
            // What is not in the ring is "played" as silence, like a device
            // would: the clock runs on without the ring's frames.
            const int64_t got =
                int64_t(ring_->Read(nullptr, size_t(std::max<int64_t>(0, ahead - buffered))));
            emptyAt_ = (buffered > 0 ? emptyAt_ : now) + got;
            taken_ += got;
        }
        wakeLock.lock();
        // The clock, not the wake-ups, says what is heard: a late wake-up
        // only takes more.
        wake_.wait_for(wakeLock, kPeriod, [this] { return !running_; });
    }
}

}  // namespace tavo::audio
