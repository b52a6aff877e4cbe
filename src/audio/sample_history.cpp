/*
 * Keeps a stream's latest frames in a circular buffer where frame f lies at f modulo the capacity.
 * Append moves end_ on and Copy reads back from the kept_ frames before it; the two need a lock
 * held by the caller.
 */
#include "audio/sample_history.h"

#include <algorithm>
#include <cstring>

namespace tavo::audio {

SampleHistory::SampleHistory(int channels, int64_t frames)
    : channels_(channels), capacity_(frames) {}

void SampleHistory::Allocate() {
    // Only frames appended since are ever read, so the memory is not cleared.
    if (!data_)
        data_ = std::make_unique_for_overwrite<float[]>(size_t(capacity_) * size_t(channels_));
}

void SampleHistory::Reset(int64_t position) {
    end_ = position;
    kept_ = 0;
}

void SampleHistory::Append(const float* frames, int64_t count) {
    if (!data_) {
        end_ += count;  // nothing is kept before Allocate
        return;
    }
    if (count > capacity_) {
        // Only the last capacity_ frames can survive, but end_ still counts the skipped ones.
        frames += (count - capacity_) * channels_;
        end_ += count - capacity_;
        count = capacity_;
    }
    // With capacity 8, end 6 and count 5, two frames go to slots 6 and 7 and three to 0 to 2.
    for (int64_t i = 0; i < count;) {
        const int64_t at = (end_ + i) % capacity_;
        const int64_t run = std::min(count - i, capacity_ - at);
        std::memcpy(&data_[size_t(at * channels_)], frames + i * channels_,
                    size_t(run * channels_) * sizeof(float));
        i += run;
    }
    end_ += count;
    kept_ = std::min(capacity_, kept_ + count);
}

void SampleHistory::Copy(int64_t first, int64_t count, float* out) const {
    const int64_t begin = end_ - kept_;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t frame = first + i;
        float* dst = out + i * channels_;
        // Tested before the modulo, which would give a negative slot for a negative frame.
        if (frame < begin || frame >= end_) {
            std::memset(dst, 0, size_t(channels_) * sizeof(float));
        } else {
            std::memcpy(dst, &data_[size_t((frame % capacity_) * channels_)],
                        size_t(channels_) * sizeof(float));
        }
    }
}

}  // namespace tavo::audio
