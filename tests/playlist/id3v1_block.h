#pragma once
// Builds the 128 bytes of an ID3v1 tag field by field, for tests.

#include <algorithm>
#include <cstdint>
#include <string>

namespace tavo::testing {

class Id3v1Block {
  public:
    // A tag block ("TAG" and zeros) or, with tag = false, 128 zero bytes.
    explicit Id3v1Block(bool tag = true) : bytes_(128, '\0') {
        if (tag)
            bytes_.replace(0, 3, "TAG");
    }
    // Writes `text` at `offset`, cut to `size` bytes; the rest stays as it is.
    Id3v1Block& Text(int offset, int size, const std::string& text) {
        bytes_.replace(offset, std::min<size_t>(text.size(), size), text, 0, size);
        return *this;
    }
    Id3v1Block& Title(const std::string& text) { return Text(3, 30, text); }
    Id3v1Block& Artist(const std::string& text) { return Text(33, 30, text); }
    Id3v1Block& Album(const std::string& text) { return Text(63, 30, text); }
    Id3v1Block& Year(const std::string& text) { return Text(93, 4, text); }
    Id3v1Block& Comment(const std::string& text) { return Text(97, 30, text); }
    Id3v1Block& Byte(int offset, uint8_t value) {
        bytes_[offset] = char(value);
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

}  // namespace tavo::testing
