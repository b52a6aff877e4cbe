#pragma once
// Maps output frames to stream frames, so that a stream can tell which of its
// frames is being heard: each mixed block records where it starts in the
// output and which stream frames it carries. Fixed size; never allocates.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavo::audio {

class HeardTimeline {
  public:
    // Forgets every block; until the next block is heard the stream is at
    // `position`.
    void Reset(int64_t position);
    void Add(int64_t outputStart, int64_t outputFrames, int64_t streamStart, int64_t streamEnd);
    // The stream frame heard when output frame `heard` sounds.
    int64_t PositionAt(int64_t heard) const;

  private:
    struct Block {
        int64_t outputStart, outputFrames, streamStart, streamEnd;
    };
    // More than the ring and a device buffer hold, at rates up to 192 kHz.
    static constexpr std::size_t kBlocks = 256;
    std::array<Block, kBlocks> blocks_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    int64_t anchor_ = 0;
};

}  // namespace tavo::audio
