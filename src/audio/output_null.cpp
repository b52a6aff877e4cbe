#include "audio/output_null.h"

#include <chrono>

namespace tavo::audio {

OutputNull::~OutputNull() {
    Close();
}

bool OutputNull::Open(SampleRing& ring, int rate) {
    ring_ = &ring;
    rate_ = rate;
    return true;
}

bool OutputNull::Start() {
    if (!ring_ || running_)
        return ring_ != nullptr;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void OutputNull::Close() {
    running_ = false;
    if (thread_.joinable())
        thread_.join();
}

void OutputNull::Run() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int64_t consumed = 0;
    while (running_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const int64_t due = int64_t(elapsed * rate_);
        // What is not in the ring is "played" as silence, like a device would.
        ring_->Read(nullptr, size_t(due - consumed));
        consumed = due;
    }
}

}  // namespace tavo::audio
