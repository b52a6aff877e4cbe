#include "playlist/track_list.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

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
    if (auto track = MeasureTrack(audio_, fileName))
        AppendMeasured(std::move(*track), index);
}

void TrackList::AppendMeasured(TMusicInfo track, int index) {
    if (index < 0 || size_t(index) >= Tracks.size())
        return;
    track.Serial = ++lastSerial_;
    Tracks[size_t(index)] = std::move(track);
    AppendLine();
}

std::optional<TMusicInfo> MeasureTrack(audio::AudioLibrary& library, const QString& fileName) {
    if (!QFileInfo(fileName).isFile())
        return std::nullopt;
    const audio::HSTREAM handle =
        CreateStream(library, OpenerFor(fileName, OpenFor::Measuring), fileName, 0);
    if (handle == 0)
        return std::nullopt;

    std::optional<TMusicInfo> measured(std::in_place);
    TMusicInfo& track = *measured;
    library.ChannelGetInfo(handle, &track.Info);
    // The name belongs to the stream, which is freed below.
    track.Info.filename = nullptr;
    track.FileName = fileName;
    const TrackTags tags = ReadTrackTags(fileName);
    track.Title = TitleFromTags(fileName, tags);
    track.Album = tags.Album;
    track.TrackNumber = tags.TrackNumber;
    track.Year = tags.Year;
    track.FormatTag = GetFormatTag(FileExt(fileName));
    track.Duration = platform::FormatDuration(WholeSeconds(StreamSeconds(library, handle)));
    const float seconds = StreamSeconds(library, handle);
    track.Seconds = seconds > 0 ? double(seconds) : 0.0;
    const audio::QWORD fileSize = library.StreamGetFilePosition(handle, audio::FILEPOS_END);
    library.StreamFree(handle);
    track.BitRate = AverageBitRate(fileSize, seconds);
    return measured;
}

void TrackList::AppendLine() {
    Tracks.emplace_back();
    const int line = Count();
    lines_.append(QString::number(line + 1) + QStringLiteral(". ") + Tracks[size_t(line)].Title);
    emit linesChanged();
}

void TrackList::AddRemembered(const platform::PlaylistEntry& entry) {
    TMusicInfo& track = Tracks[size_t(Count())];
    track.FileName = entry.path;
    track.Title = entry.title.isEmpty() ? GetTrackTitle(entry.path) : entry.title;
    track.FormatTag = GetFormatTag(FileExt(entry.path));
    track.Seconds = entry.seconds > 0 ? double(entry.seconds) : 0.0;
    track.Serial = ++lastSerial_;
    track.Duration = entry.seconds >= 0 ? platform::FormatDuration(entry.seconds) : QString();
    track.BitRate = entry.bitRate;
    track.Info = {};
    track.Info.freq = audio::DWORD(std::max(entry.freq, 0));
    AppendLine();
}

std::vector<platform::PlaylistEntry> TrackList::Entries() const {
    std::vector<platform::PlaylistEntry> entries;
    entries.reserve(size_t(Count()));
    for (int line = 0; line < Count(); ++line) {
        const TMusicInfo& track = Tracks[size_t(line)];
        entries.push_back({track.FileName, track.Title,
                           track.Seconds > 0 ? int64_t(std::llround(track.Seconds)) : -1,
                           track.BitRate, int32_t(track.Info.freq)});
    }
    return entries;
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
