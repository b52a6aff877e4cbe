#include "audio/mixer.h"

#include <algorithm>
#include <chrono>

namespace tavo::audio {

Mixer::Mixer(SampleRing& ring, int rate, const HandleTable<Stream>& streams)
    : ring_(ring), rate_(rate), streams_(streams), master_(rate), block_(kBlockFrames * 2) {}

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
    running_ = false;
    if (thread_.joinable())
        thread_.join();
}

void Mixer::MixBlock(float* out, int frames, int64_t outputStart) {
    std::fill(out, out + 2 * frames, 0.0f);
    streams_.ForEach([&](DWORD, Stream& stream) { stream.MixInto(out, frames, outputStart); });
    master_.Process(out, size_t(frames), 2);
}

void Mixer::Run() {
    using Clock = std::chrono::steady_clock;
    auto windowStart = Clock::now();
    Clock::duration busy{};
    while (running_) {
        while (ring_.FreeFrames() >= size_t(kBlockFrames) && running_) {
            const auto start = Clock::now();
            MixBlock(block_.data(), kBlockFrames, ring_.FramesWritten());
            ring_.Write(block_.data(), kBlockFrames);
            busy += Clock::now() - start;
        }
        const auto now = Clock::now();
        const auto window = now - windowStart;
        if (window >= std::chrono::milliseconds(500)) {
            cpu_.store(float(100.0 * std::chrono::duration<double>(busy).count() /
                             std::chrono::duration<double>(window).count()),
                       std::memory_order_relaxed);
            busy = {};
            windowStart = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace tavo::audio
