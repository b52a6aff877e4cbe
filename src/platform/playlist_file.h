#pragma once
// Playlist files: M3U (".m3u", ".m3u8") and PLS (".pls") read into their
// entries, and a list written as M3U8.
//
// Reading is bounded: only a regular file of at most kMaxPlaylistBytes is
// read, text with NUL bytes is not a playlist, a playlist named inside
// another is read in its place up to kMaxNesting levels deep, and a playlist
// already being read (one naming itself, a loop) is skipped. At most
// kMaxPlaylistEntries entries come out of one read.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace tavo::platform {

inline constexpr qint64 kMaxPlaylistBytes = 64ll * 1024 * 1024;
inline constexpr int kMaxNesting = 8;
inline constexpr size_t kMaxPlaylistEntries = 1'000'000;

// One entry: the local path it names, and what the playlist says about it.
struct PlaylistEntry {
    QString path;
    QString title;         // empty when the playlist gives none
    int64_t seconds = -1;  // play time, -1 when the playlist gives none
    // What our own lists remember of a measured file ("#TAVO-INFO:"):
    // average bit rate in kbit/s and sample rate in Hz, 0 when not known.
    int32_t bitRate = 0;
    int32_t freq = 0;
    bool operator==(const PlaylistEntry&) const = default;
};

struct PlaylistRead {
    std::vector<PlaylistEntry> entries;
    int skippedNonLocal = 0;   // URLs of other schemes ("http://...")
    int skippedPlaylists = 0;  // playlists already being read, or too deep
    QStringList errors;        // one text per playlist that could not be read
};

// Whether the name ends in ".m3u", ".m3u8" or ".pls" (any letter case).
bool IsPlaylistFile(const QString& fileName);

// Reads the playlist `fileName` and every playlist it names, appending their
// entries in order to `into`.
void ReadPlaylistFile(const QString& fileName, PlaylistRead& into);

// The entries of playlist text `data` that was read from `fileName`, without
// following nested playlists; `utf8Only` for ".m3u8". Relative entries are
// resolved against the folder of `fileName`.
std::vector<PlaylistEntry> ParsePlaylistText(const QByteArray& data, const QString& fileName,
                                             int& skippedNonLocal);

// M3U8 text of `entries` for a playlist saved as `fileName`: "#EXTM3U",
// `header` (whole lines), then "#EXTINF:<seconds>,<title>" and the path for
// each, with a "#TAVO-INFO:" line of the rates before it when `withRates`.
// Paths of files in the playlist's folder or below it are written relative
// to it.
QByteArray FormatM3u8(const std::vector<PlaylistEntry>& entries, const QString& fileName,
                      const QByteArray& header, bool withRates);

// Writes FormatM3u8 to `fileName` in one step (the old file stays whole if
// the write fails). False when it cannot be written.
bool WriteM3u8(const QString& fileName, const std::vector<PlaylistEntry>& entries,
               const QByteArray& header = {}, bool withRates = false);

}  // namespace tavo::platform
