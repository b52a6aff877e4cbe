// libFuzzer target: the title path (the own readers, then TagLib) on
// arbitrary bytes in a file of any supported extension. The first byte picks
// the extension.

#include <unistd.h>

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "playlist/track_list.h"
#include "playlist/track_tags.h"

namespace {

const char* const kExtensions[] = {".mp3", ".ogg", ".wma",  ".flac", ".opus", ".oga",
                                   ".m4a", ".mp4", ".wv",   ".ape",  ".mpc",  ".tta",
                                   ".wav", ".aif", ".aiff", ".MP3",  ".FLAC", ".aac"};

std::string PathFor(const char* ext) {
    return "/tmp/tavo-fuzz-titles-" + std::to_string(::getpid()) + ext;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const char* ext = kExtensions[data[0] % std::size(kExtensions)];
    const std::string path = PathFor(ext);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data + 1, 1, size - 1, out);
    std::fclose(out);
    const QString name = QString::fromStdString(path);
    const tavo::playlist::TrackTags tags = tavo::playlist::ReadTrackTags(name);
    const QString title = tavo::playlist::TitleFromTags(name, tags);
    if (title.isEmpty())
        __builtin_trap();  // a title is never empty
    std::remove(path.c_str());
    return 0;
}
