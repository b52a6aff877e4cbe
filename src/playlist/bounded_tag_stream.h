#pragma once
// A read-only file for TagLib that stops giving bytes once a read budget is
// spent: TagLib then meets the end of the file, so no damaged or hostile tag
// makes it read without end, allocate what a size field claims or take long.

#include <taglib/tiostream.h>

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <vector>

namespace tavo::playlist {

class BoundedTagStream : public TagLib::IOStream {
  public:
    struct Limits {
        int64_t bytes;  // read from the file in all
        std::chrono::milliseconds time;
        // Given by one read. TagLib reads a whole ID3v2 or APE tag, or a
        // FLAC metadata block, at once and then parses it without reading
        // again, one object for each of its items: this bounds that work
        // where the time bound cannot.
        int64_t block;
    };
    // Opens `fileName` when it is a regular file; isOpen() tells.
    BoundedTagStream(const QString& fileName, Limits limits);
    ~BoundedTagStream() override;
    BoundedTagStream(const BoundedTagStream&) = delete;
    BoundedTagStream& operator=(const BoundedTagStream&) = delete;

    // Whether reading stopped short for the budget.
    bool Spent() const { return spent_; }

    TagLib::FileName name() const override { return name_.constData(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return fd_ >= 0; }
    void seek(long offset, Position p = Beginning) override;
    long tell() const override { return long(pos_); }
    long length() override { return long(size_); }
    void truncate(long) override {}

  private:
    bool OutOfBudget();
    // Reads up to `count` bytes at `at` from the file, within the budget.
    int64_t ReadFile(char* into, int64_t count, int64_t at);

    // TagLib reads many small headers one after another: they are served
    // from one window of the file read ahead.
    static constexpr int64_t kWindow = 8192;
    std::vector<char> window_;
    int64_t windowStart_ = 0;

    QByteArray name_;
    int fd_ = -1;
    int64_t size_ = 0;
    int64_t pos_ = 0;
    Limits limits_;
    int64_t read_ = 0;
    std::chrono::steady_clock::time_point start_;
    bool spent_ = false;
};

}  // namespace tavo::playlist
