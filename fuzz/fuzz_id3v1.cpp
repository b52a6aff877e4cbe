// libFuzzer target: TID3v1 on arbitrary bytes. The reader takes a file name,
// so each input is written to one private temporary file first.

#include <QFile>
#include <QTemporaryFile>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "playlist/id3v1.h"

namespace {
QTemporaryFile& InputFile() {
    static const auto file = [] {
        auto f = std::make_unique<QTemporaryFile>();
        if (!f->open())
            abort();
        return f;
    }();
    return *file;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTemporaryFile& file = InputFile();
    if (!file.resize(0) || !file.seek(0) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size) ||
        !file.flush())
        abort();
    tavo::playlist::TID3v1 tag;
    tag.ReadFromFile(file.fileName());
    return 0;
}
