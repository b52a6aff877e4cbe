#pragma once
// Which of the audio library's openers a file goes to, by its extension, and
// opening it so. The extension compares without regard to ASCII letter case.

#include <QString>

#include "audio/audio_library.h"

namespace tavo::playlist {

enum class Opener { General, Wma, Mp4, Aac };

// The two callers choose differently for two extensions, on purpose: the
// track list measures ".m4a" with the MP4 opener and ".aac" with the AAC
// opener, while the stream player plays both with the general one.
enum class OpenFor { Measuring, Playing };

Opener OpenerFor(const QString& fileName, OpenFor purpose);

// Opens the whole file (not from memory, offset 0, length 0) with `opener`;
// the path reaches the library in the file system's encoding. 0 when it fails.
audio::HSTREAM CreateStream(audio::AudioLibrary& audio, Opener opener, const QString& fileName,
                            audio::DWORD flags);

}  // namespace tavo::playlist
