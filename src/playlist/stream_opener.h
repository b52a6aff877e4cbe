#pragma once
// Opening a file with the audio library's opener for its extension.

#include <QString>

#include "audio/audio_library.h"

namespace tavo::playlist {

// Opens the whole file (not from memory, offset 0, length 0) with the opener
// its extension calls for: ".mp4" and ".m4a" MP4_StreamCreateFile, ".aac"
// AAC_StreamCreateFile, ".wma" WMA_StreamCreateFile, any other
// StreamCreateFile; the extension's letter case does not matter. The path
// reaches the library in the file system's encoding. 0 when it fails.
audio::HSTREAM CreateStreamForFile(audio::AudioLibrary& audio, const QString& fileName,
                                   audio::DWORD flags);

}  // namespace tavo::playlist
