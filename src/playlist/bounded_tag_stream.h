#pragma once
// A read-only file for TagLib that stops giving bytes once a read budget is
// spent: TagLib then meets the end of the file, so no damaged or hostile tag
// makes it read without end, allocate what a size field claims or take long.

#include <taglib/tiostream.h>

#include <QFile>
#include <QString>
#include <chrono>
#include <cstdint>

namespace tavo::playlist {

class BoundedTagStream : public TagLib::IOStream {
  public:
    struct Limits {
        int64_t bytes;
        std::chrono::milliseconds time;
    };
    // Opens `fileName` when it is a regular file; isOpen() tells.
    BoundedTagStream(const QString& fileName, Limits limits);

    // Whether reading stopped short for the budget.
    bool Spent() const { return spent_; }

    TagLib::FileName name() const override { return name_.constData(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return file_.isOpen(); }
    void seek(long offset, Position p = Beginning) override;
    long tell() const override;
    long length() override;
    void truncate(long) override {}

  private:
    bool OutOfBudget();

    QFile file_;
    QByteArray name_;
    Limits limits_;
    int64_t read_ = 0;
    std::chrono::steady_clock::time_point start_;
    bool spent_ = false;
};

}  // namespace tavo::playlist
