/*
 * Hands the ring's frames to a caller on demand: Open keeps the ring, Consume polls it until
 * enough frames came or two seconds passed, and WaitForReady polls without taking. The ring is
 * borrowed, so it must outlive its use here.
 */
#include "audio/output_manual.h"

#include "audio/mixer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tavo::audio {

bool OutputManual::Open(SampleRing& ring, int rate) {
    ring_ = &ring;
    rate_ = rate;
    return true;
}

std::vector<float> OutputManual::Consume(size_t frames) {
    std::vector<float> out;
    if (!ring_)
        return out;
    const size_t channels = size_t(ring_->Channels());
    out.resize(frames * channels);
    size_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (done < frames && std::chrono::steady_clock::now() < deadline) {
        // Pieces of at most half the ring let a request larger than the ring be met while the
        // mixer writes on.
        const size_t chunk = std::min(frames - done, ring_->CapacityFrames() / 2);
        done += ring_->Read(out.data() + done * channels, chunk);
        if (done < frames)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Cut to what arrived, since the zeros behind it would pass for sound.
    out.resize(done * channels);
    return out;
}

bool OutputManual::WaitForReady(size_t frames) const {
    // More frames than the ring holds can never be ready at once, so this fails without waiting
    // out the deadline.
    if (!ring_ || frames > ring_->CapacityFrames())
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (ring_->ReadableFrames() < frames) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace tavo::audio

namespace tavo::audio {

std::vector<float> OutputManual::ConsumeAsDevice(size_t frames) {
    std::vector<float> out = Consume(frames);
    // With 4096 frames of capacity, 1000 free return at once, 2048 wait for the refill.
    if (ring_ && ring_->FreeFrames() >= ring_->CapacityFrames() / 2) {
        // The mixer fills up to less than one of its blocks free.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (ring_->FreeFrames() >= Mixer::kBlockFrames &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return out;
}

}  // namespace tavo::audio
