#include "playlist/stream_opener.h"

#include <QFile>

#include "playlist/file_name_parts.h"

namespace tavo::playlist {

audio::HSTREAM CreateStreamForFile(audio::AudioLibrary& audio, const QString& fileName,
                                   audio::DWORD flags) {
    const QString ext = FileExt(fileName);
    const std::string path = QFile::encodeName(fileName).toStdString();
    if (ExtIs(ext, ".mp4") || ExtIs(ext, ".m4a"))
        return audio.MP4_StreamCreateFile(false, path, 0, 0, flags);
    if (ExtIs(ext, ".aac"))
        return audio.AAC_StreamCreateFile(false, path, 0, 0, flags);
    if (ExtIs(ext, ".wma"))
        return audio.WMA_StreamCreateFile(false, path, 0, 0, flags);
    return audio.StreamCreateFile(false, path, 0, 0, flags);
}

}  // namespace tavo::playlist
