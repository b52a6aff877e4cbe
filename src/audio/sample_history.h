#pragma once
// The last frames a stream produced (after its effects, before its volume),
// indexed by stream frame, so that levels and sample data can be taken at the
// heard position, which trails the decoder by the output latency.

#include <cstdint>
#include <memory>

namespace tavo::audio {

class SampleHistory {
  public:
    // Nothing is allocated until Allocate, so that an idle stream is small.
    SampleHistory(int channels, int64_t frames);

    // Makes room for the frames; called before the first Append, outside the
    // mixing loop.
    void Allocate();

    // Forgets everything; the next frame appended is stream frame `position`.
    void Reset(int64_t position);
    void Append(const float* frames, int64_t count);
    // Copies `count` frames starting at stream frame `first` into out; frames
    // not kept read as silence.
    void Copy(int64_t first, int64_t count, float* out) const;
    int64_t End() const { return end_; }
    int64_t CapacityFrames() const { return capacity_; }

  private:
    int channels_;
    int64_t capacity_;
    std::unique_ptr<float[]> data_;
    int64_t end_ = 0;
    int64_t kept_ = 0;
};

}  // namespace tavo::audio
