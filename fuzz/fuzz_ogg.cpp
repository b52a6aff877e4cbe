// libFuzzer target: TOggVorbis on arbitrary bytes.

#include <cstddef>
#include <cstdint>

#include "playlist/ogg_vorbis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    tavo::playlist::TOggVorbis tag;
    if (tag.ReadFromBuffer(bytes)) {
        // The derived values divide by fields taken from the input.
        volatile double duration = tag.Duration();
        volatile bool valid = tag.Valid();
        (void)duration;
        (void)valid;
    }
    tavo::playlist::TOggVorbis::Utf8ToWide(bytes);
    return 0;
}
