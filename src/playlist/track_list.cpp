#include "playlist/track_list.h"

#include <QFileInfo>

#include "platform/play_time.h"
#include "playlist/file_name_parts.h"
#include "playlist/stream_opener.h"
#include "playlist/track_measure.h"

namespace tavo::playlist {

TrackList::TrackList(audio::AudioLibrary& audio, QObject* parent)
    : QObject(parent), Tracks(1), audio_(audio) {}

void TrackList::AddTrack(const QString& fileName, int index) {
    if (index < 0 || size_t(index) >= Tracks.size())
        return;
    if (!QFileInfo(fileName).isFile())
        return;
    const audio::HSTREAM handle =
        CreateStream(audio_, OpenerFor(fileName, OpenFor::Measuring), fileName, 0);
    if (handle == 0)
        return;

    TMusicInfo& track = Tracks[size_t(index)];
    audio_.ChannelGetInfo(handle, &track.Info);
    // The name belongs to the stream, which is freed below.
    track.Info.filename = nullptr;
    track.FileName = fileName;
    const TrackTags tags = ReadTrackTags(fileName);
    track.Title = TitleFromTags(fileName, tags);
    track.Album = tags.Album;
    track.TrackNumber = tags.TrackNumber;
    track.Year = tags.Year;
    track.FormatTag = GetFormatTag(FileExt(fileName));
    track.Duration = platform::FormatDuration(WholeSeconds(StreamSeconds(audio_, handle)));
    const float seconds = StreamSeconds(audio_, handle);
    const audio::QWORD fileSize = audio_.StreamGetFilePosition(handle, audio::FILEPOS_END);
    audio_.StreamFree(handle);
    track.BitRate = AverageBitRate(fileSize, seconds);

    Tracks.emplace_back();
    const int line = Count();
    lines_.append(QString::number(line + 1) + QStringLiteral(". ") + Tracks[size_t(line)].Title);
    emit linesChanged();
}

void TrackList::ClearLines() {
    lines_.clear();
    emit linesChanged();
    SetItemIndex(-1);
}

void TrackList::ForgetLines() {
    for (int line = 0; line < Count(); ++line) {
        Tracks[size_t(line)].FileName.clear();
        Tracks[size_t(line)].Duration.clear();
    }
    ClearLines();
}

void TrackList::SetItemIndex(int index) {
    if (index < -1 || index >= Count())
        index = -1;
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    emit selectionChanged();
}

}  // namespace tavo::playlist
