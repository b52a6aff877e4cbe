/*
 * Tests ByteReader on a 10-byte buffer and on a real file. The buffer's bytes count up from 1, so
 * a value shows which offsets it was read from. The tests rely on one rule throughout: a read or
 * seek that fails leaves the position where it was.
 */
#include "playlist/byte_reader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include "support/audio_fixtures.h"

namespace tavo::playlist {
namespace {

class ByteReaderTest : public ::testing::Test {
  protected:
    // A failed ASSERT here keeps the test body from running on a closed buffer.
    void SetUp() override {
        buffer_.setData(QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 10));
        ASSERT_TRUE(buffer_.open(QIODevice::ReadOnly));
    }
    QBuffer buffer_;
};

TEST_F(ByteReaderTest, LittleEndianNumbers) {
    ByteReader reader(buffer_);
    uint8_t u8;
    uint16_t u16;
    uint32_t u32;
    ASSERT_TRUE(reader.ReadU8(u8) && reader.ReadU16(u16) && reader.ReadU32(u32));
    EXPECT_EQ(u8, 0x01);
    EXPECT_EQ(u16, 0x0302);
    EXPECT_EQ(u32, 0x07060504u);
    uint64_t u64;
    EXPECT_FALSE(reader.ReadU64(u64));  // only 3 bytes are left
    // 1 + 2 + 4 bytes were read, and the failed 8-byte read took none of the remaining 3.
    EXPECT_EQ(reader.Pos(), 7);
    ASSERT_TRUE(reader.Seek(2));
    ASSERT_TRUE(reader.ReadU64(u64));
    EXPECT_EQ(u64, 0x0A09080706050403u);
    int32_t i32;
    ASSERT_TRUE(reader.Seek(0));
    ASSERT_TRUE(reader.ReadI32(i32));
    EXPECT_EQ(i32, 0x04030201);
}

TEST_F(ByteReaderTest, ExactReadsFailAtTheEnd) {
    ByteReader reader(buffer_);
    char bytes[16] = {};
    ASSERT_TRUE(reader.Seek(8));
    EXPECT_FALSE(reader.Read(bytes, 3));
    EXPECT_EQ(reader.Pos(), 8);
    // Unlike Read, ReadSome hands over what is left, here 2 bytes, and gives 0 at the end.
    EXPECT_EQ(reader.ReadSome(bytes, 16), 2);
    EXPECT_EQ(bytes[1], 0x0A);
    EXPECT_EQ(reader.ReadSome(bytes, 16), 0);
    EXPECT_FALSE(reader.Read(bytes, -1));
}

TEST_F(ByteReaderTest, SeeksStayInside) {
    ByteReader reader(buffer_);
    // The end itself is a valid position; only 11 lies outside.
    EXPECT_TRUE(reader.Seek(10));
    EXPECT_FALSE(reader.Seek(11));
    EXPECT_FALSE(reader.Seek(-1));
    EXPECT_EQ(reader.Pos(), 10);
    ASSERT_TRUE(reader.Seek(4));
    EXPECT_FALSE(reader.Skip(7));
    EXPECT_FALSE(reader.Skip(-1));
    EXPECT_TRUE(reader.Skip(6));
}

TEST_F(ByteReaderTest, WindowsAreClipped) {
    ByteReader outer(buffer_);
    const ByteReader inner(outer, 2, 4);
    ByteReader window = inner;
    EXPECT_EQ(window.Size(), 4);
    uint32_t value;
    ASSERT_TRUE(window.ReadU32(value));
    EXPECT_EQ(value, 0x06050403u);
    // The window ends here although the buffer still has 4 bytes after it.
    EXPECT_FALSE(window.ReadU8(*reinterpret_cast<uint8_t*>(&value)));

    // A length is cut to what the outer reader has left, and an offset past the end or a negative
    // length gives an empty window. A negative offset counts as 0 without shortening the window:
    // {-3, 4} still has size 4.
    const struct {
        int64_t offset, length, size;
    } cases[] = {{8, 100, 2}, {20, 5, 0}, {-3, 4, 4}, {3, -1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ByteReader(outer, c.offset, c.length).Size(), c.size) << c.offset;
    const ByteReader nested(inner, 3, 10);
    EXPECT_EQ(nested.Size(), 1);
}

TEST(ByteReader, FileThatShrinksAfterOpening) {
    const QString path =
        QString::fromStdString(testing::WriteBytes("tags_shrinking.bin", std::string(64, 'x')));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ByteReader reader(file);
    ASSERT_EQ(reader.Size(), 64);
    // The reader took its size of 64 before this, so 4 + 32 still looks in range. Only 6 bytes can
    // really be read, and the short read must fail and restore the position.
    ASSERT_TRUE(QFile::resize(path, 10));
    char bytes[32];
    ASSERT_TRUE(reader.Seek(4));
    EXPECT_FALSE(reader.Read(bytes, 32));
    EXPECT_EQ(reader.Pos(), 4);
}

}  // namespace
}  // namespace tavo::playlist
