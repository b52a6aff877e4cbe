#include "support/mp1_writer.h"

#include <cstdint>
#include <vector>

namespace tavo::testing {

namespace {
class BitWriter {
  public:
    explicit BitWriter(size_t bytes) : data_(bytes, 0) {}
    void Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if ((value >> i) & 1)
                data_[bit_ / 8] |= uint8_t(0x80 >> (bit_ % 8));
            ++bit_;
        }
    }
    const std::vector<uint8_t>& data() const { return data_; }

  private:
    std::vector<uint8_t> data_;
    size_t bit_ = 0;
};
}  // namespace

std::string MakeMp1Frames(int frames) {
    // 12 * 384000 / 44100 = 104 slots of 4 bytes, no padding.
    constexpr size_t kFrameBytes = 416;
    constexpr int kToneBand = 2;
    constexpr int kAllocation = 4;  // 5 bits per sample
    std::string out;
    for (int f = 0; f < frames; ++f) {
        BitWriter w(kFrameBytes);
        w.Put(0xFFF, 12);  // sync
        w.Put(1, 1);       // MPEG-1
        w.Put(3, 2);       // Layer I
        w.Put(1, 1);       // no CRC
        w.Put(12, 4);      // 384 kbit/s
        w.Put(0, 2);       // 44100 Hz
        w.Put(0, 1);       // no padding
        w.Put(0, 1);       // private
        w.Put(0, 2);       // stereo
        w.Put(0, 2);       // mode extension
        w.Put(0, 4);       // copyright, original, emphasis
        for (int sb = 0; sb < 32; ++sb)
            for (int ch = 0; ch < 2; ++ch)
                w.Put(sb == kToneBand ? kAllocation : 0, 4);
        // The scale factor steps from frame to frame, so that no stretch of
        // the stream repeats its neighbours (a seek's landing can be told).
        for (int ch = 0; ch < 2; ++ch)
            w.Put(uint32_t(14 + (f * 7) % 23), 6);
        for (int s = 0; s < 12; ++s)
            for (int ch = 0; ch < 2; ++ch)
                w.Put((s % 2) ? 0x1C : 0x03, kAllocation + 1);
        out.append(w.data().begin(), w.data().end());
    }
    return out;
}

}  // namespace tavo::testing
