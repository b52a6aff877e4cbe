#include "playlist/bounded_tag_stream.h"

#include <algorithm>

#include "platform/regular_file.h"

namespace tavo::playlist {

BoundedTagStream::BoundedTagStream(const QString& fileName, Limits limits)
    : file_(fileName),
      name_(QFile::encodeName(fileName)),
      limits_(limits),
      start_(std::chrono::steady_clock::now()) {
    platform::OpenRegularFile(file_);
}

bool BoundedTagStream::OutOfBudget() {
    if (!spent_ &&
        (read_ >= limits_.bytes || std::chrono::steady_clock::now() - start_ > limits_.time))
        spent_ = true;
    return spent_;
}

TagLib::ByteVector BoundedTagStream::readBlock(unsigned long length) {
    if (!file_.isOpen() || length == 0 || OutOfBudget())
        return {};
    // Only what the file still holds and the budget allows is allocated,
    // whatever a size field asked for.
    const int64_t left = std::max<int64_t>(0, file_.size() - file_.pos());
    const int64_t want = std::min(
        {int64_t(std::min<unsigned long>(length, 1UL << 40)), left, limits_.bytes - read_});
    if (want <= 0)
        return {};
    TagLib::ByteVector block(static_cast<unsigned int>(want), 0);
    const qint64 got = file_.read(block.data(), want);
    if (got <= 0)
        return {};
    read_ += got;
    block.resize(static_cast<unsigned int>(got));
    return block;
}

void BoundedTagStream::seek(long offset, Position p) {
    if (!file_.isOpen())
        return;
    int64_t base = 0;
    if (p == Current)
        base = file_.pos();
    else if (p == End)
        base = file_.size();
    const int64_t target = base + offset;
    // A seek before the start fails and leaves the position, as a file does;
    // one past the end reads as the end.
    if (target >= 0)
        file_.seek(std::min<int64_t>(target, file_.size()));
}

long BoundedTagStream::tell() const {
    return file_.isOpen() ? long(file_.pos()) : 0;
}

long BoundedTagStream::length() {
    return file_.isOpen() ? long(file_.size()) : 0;
}

}  // namespace tavo::playlist
