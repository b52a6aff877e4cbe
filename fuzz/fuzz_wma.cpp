// libFuzzer target: TWMAfile on arbitrary bytes.

#include <cstddef>
#include <cstdint>

#include "playlist/wma_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tavo::playlist::TWMAfile tag;
    tag.ReadFromBuffer(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
