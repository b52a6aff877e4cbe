#pragma once
// Bounds-checked little-endian reads over an open device (a file or a memory
// buffer), limited to a window of it. No read ever goes past the window's end:
// Read() and the number reads either get all their bytes or fail, ReadSome()
// returns what the window still has, and Seek() stays inside the window.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <cstdint>

#include "platform/regular_file.h"

namespace tavo::playlist {

class ByteReader {
  public:
    // The whole device, which must be open for reading and seekable.
    explicit ByteReader(QIODevice& device);
    // The part [offset, offset + length) of `outer`, clipped to it.
    ByteReader(const ByteReader& outer, int64_t offset, int64_t length);

    // Length of the window in bytes; positions are counted from its start.
    int64_t Size() const { return size_; }
    int64_t Pos() const { return pos_; }
    int64_t Remaining() const { return size_ - pos_; }

    // Moves to 0 <= pos <= Size(); false (and no move) otherwise.
    bool Seek(int64_t pos);
    // Moves forward by n >= 0 bytes if the window has them.
    bool Skip(int64_t n);

    // Reads exactly n bytes, or fails and leaves the position unchanged.
    bool Read(void* dst, int64_t n);
    // Reads up to n bytes at the position and returns how many were read.
    int64_t ReadSome(void* dst, int64_t n);

    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadI32(int32_t& value);
    bool ReadU64(uint64_t& value);

  private:
    QIODevice* device_;
    int64_t base_;  // window start on the device
    int64_t size_;
    int64_t pos_ = 0;
};

// Opens the file read-only and runs `read` on a reader over all of it; false
// when it cannot be opened or is not a regular file (a directory, a FIFO).
template <class ReadFn>
bool ReadWholeFile(const QString& fileName, ReadFn&& read) {
    QFile file(fileName);
    if (!platform::OpenRegularFile(file))
        return false;
    ByteReader reader(file);
    return read(reader);
}

// The same over bytes in memory.
template <class ReadFn>
bool ReadWholeBuffer(const QByteArray& bytes, ReadFn&& read) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    ByteReader reader(buffer);
    return read(reader);
}

}  // namespace tavo::playlist
