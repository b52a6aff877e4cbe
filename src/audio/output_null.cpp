#include "audio/output_null.h"

#include <algorithm>

namespace tavo::audio {

namespace {
// Until Start, the mixer looks again this often.
constexpr auto kNotStartedPoll = std::chrono::milliseconds(10);
}  // namespace

bool OutputNull::Open(SampleRing& ring, int rate) {
    ring_ = &ring;
    rate_ = rate;
    return true;
}

bool OutputNull::Start() {
    if (!ring_)
        return false;
    Lock lock(mutex_);
    if (started_)
        return true;
    started_ = true;
    start_ = Clock::now();
    takenAt_ = 0;
    return true;
}

void OutputNull::Close() {
    Lock lock(mutex_);
    started_ = false;
}

int64_t OutputNull::ClockFrames(Clock::time_point now) const {
    return std::chrono::duration_cast<std::chrono::microseconds>(now - start_).count() * rate_ /
           1'000'000;
}

int64_t OutputNull::PlayedSinceTake(const Lock&, int64_t now) const {
    // Frames written after a take queue from that take's clock frame: the
    // mixer writes them at once. When the ring runs dry the clock runs on
    // without them, as a device plays silence.
    return std::clamp<int64_t>(now - takenAt_, 0, ring_->FramesWritten() - taken_);
}

int64_t OutputNull::HeardFrame(const SampleRing&) const {
    Lock lock(mutex_);
    if (!started_)
        return taken_;
    return taken_ + PlayedSinceTake(lock, ClockFrames(Clock::now()));
}

void OutputNull::TakePlayed() {
    Lock lock(mutex_);
    if (!started_)
        return;
    const int64_t now = ClockFrames(Clock::now());
    taken_ += int64_t(ring_->Read(nullptr, size_t(PlayedSinceTake(lock, now))));
    takenAt_ = now;
}

OutputNull::Clock::time_point OutputNull::RoomAt(size_t frames) const {
    Lock lock(mutex_);
    if (!started_)
        return Clock::now() + kNotStartedPoll;
    const int64_t free = int64_t(ring_->FreeFrames());
    const int64_t needed = std::max<int64_t>(0, int64_t(frames) - free);
    // Rounded up, so that the room is there when the mixer wakes.
    const int64_t micros = ((takenAt_ + needed) * 1'000'000 + rate_ - 1) / rate_;
    return start_ + std::chrono::microseconds(micros);
}

}  // namespace tavo::audio
