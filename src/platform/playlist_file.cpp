/*
 * Reads M3U and PLS playlists into entries and writes entries as M3U8. Reading decodes the bytes,
 * splits them into lines, hands them to the parser chosen by extension and resolves each entry to
 * a local path; an entry that is an existing playlist is replaced by its own entries. One
 * PlaylistRead is passed down through the nested files to gather entries, skip counts and errors,
 * while a set of the files being read stops loops. Writing avoids spellings that ResolveEntry()
 * would take for something else.
 */
#include "platform/playlist_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <map>

#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"
#include "platform/regular_file.h"

namespace tavo::platform {

namespace {

bool HasExt(const QString& fileName, QLatin1StringView ext) {
    // The name has to be longer than the extension, so a file called just ".m3u" does not count as
    // having one.
    return fileName.size() > ext.size() &&
           EqualsIgnoringAsciiCase(QStringView(fileName).right(ext.size()), ext);
}

QString DecodeText(QByteArray data, const QString& fileName) {
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    if (HasExt(fileName, QLatin1StringView(".m3u8")))
        return QString::fromUtf8(data);
    return DecodeUtf8OrCp1251(data);
}

bool HasScheme(const QString& entry) {
    // At least two characters must precede the colon, so the drive in "C:\a.mp3" is not taken for
    // a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(entry).hasMatch();
}

bool HasDriveLetter(const QString& entry) {
    return entry.size() >= 2 && entry[1] == u':' && entry[0].isLetter() && entry[0].unicode() < 128;
}

// A path written on Windows ("C:\Music\a.mp3", "Music\a.mp3"), as the user
// would mean it here: the path itself when such a file exists, otherwise the
// longest tail of it that exists beside the playlist, otherwise the path
// without its drive from the root. When none exists, the relative reading.
QString WindowsPath(const QString& entry, const QDir& folder) {
    // Outside Windows a backslash is a legal character in a file name, so the entry is first tried
    // exactly as written.
    if (QFileInfo(folder.filePath(entry)).isFile())
        return QDir::cleanPath(folder.filePath(entry));
    QString slashed = entry;
    slashed.replace(u'\\', u'/');
    const bool drive = HasDriveLetter(slashed);
    if (drive)
        slashed.remove(0, 2);
    const QStringList parts = slashed.split(u'/', Qt::SkipEmptyParts);
    // For "C:\Music\Rock\a.mp3" this tries "Music/Rock/a.mp3", "Rock/a.mp3" and "a.mp3" beside the
    // playlist, then "/Music/Rock/a.mp3" below. The longest tail comes first because a bare file
    // name is the likeliest to match the wrong track.
    for (qsizetype first = 0; first < parts.size(); ++first) {
        const QString tail = parts.mid(first).join(u'/');
        if (QFileInfo(folder.filePath(tail)).isFile())
            return QDir::cleanPath(folder.filePath(tail));
        if (!drive && !slashed.startsWith(u'/'))
            break;  // a relative path is only taken whole
    }
    const QString rooted = QStringLiteral("/") + parts.join(u'/');
    if (drive && QFileInfo(rooted).isFile())
        return rooted;
    return QDir::cleanPath(folder.filePath(parts.join(u'/')));
}

// The local path an entry names, empty when it names no local file.
QString ResolveEntry(const QString& entry, const QDir& folder, int& skippedNonLocal) {
    if (entry.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        const QUrl url(entry);
        if (url.isValid() && url.isLocalFile() && !url.toLocalFile().isEmpty())
            return QDir::cleanPath(url.toLocalFile());
        ++skippedNonLocal;
        return {};
    }
    if (HasDriveLetter(entry) || entry.contains(u'\\'))
        return WindowsPath(entry, folder);
    if (HasScheme(entry)) {
        ++skippedNonLocal;
        return {};
    }
    // QDir::filePath() returns an absolute entry unchanged, so this serves both absolute and
    // relative ones.
    return QDir::cleanPath(folder.filePath(entry));
}

// "#EXTINF:<seconds>[ attributes],<title>"
void ReadExtInf(QStringView info, PlaylistEntry& hint) {
    // Splits at the first comma, so a title may hold commas: "215,A, B" gives the title "A, B".
    const qsizetype comma = info.indexOf(u',');
    QStringView length = comma < 0 ? info : info.left(comma);
    const qsizetype space = length.indexOf(u' ');
    if (space >= 0)
        length = length.left(space);
    bool ok = false;
    const double seconds = length.trimmed().toDouble(&ok);
    // Rounds to the nearest second, so "215.5" becomes 216, and -1 stands for an unknown length.
    // The upper bound keeps the cast within range, and a NaN fails the comparison.
    hint.seconds = ok && seconds >= 0 && seconds < 1e9 ? int64_t(seconds + 0.5) : -1;
    hint.title = comma < 0 ? QString() : info.mid(comma + 1).trimmed().toString();
}

// "#TAVO-INFO:<kbit/s>,<Hz>"
const QString kRatesTag = QStringLiteral("#TAVO-INFO:");

void ReadRates(QStringView rates, PlaylistEntry& hint) {
    const qsizetype comma = rates.indexOf(u',');
    if (comma < 0)
        return;
    bool bitRateOk = false;
    bool freqOk = false;
    const int bitRate = rates.left(comma).toInt(&bitRateOk);
    const int freq = rates.mid(comma + 1).toInt(&freqOk);
    // Takes both numbers or neither: "320,x" leaves the hint as it was.
    if (bitRateOk && freqOk && bitRate >= 0 && freq >= 0) {
        hint.bitRate = bitRate;
        hint.freq = freq;
    }
}

std::vector<PlaylistEntry> ParseM3u(const QStringList& lines, const QDir& folder,
                                    int& skippedNonLocal) {
    std::vector<PlaylistEntry> entries;
    // Gathers the tags seen since the last path line. The two tags set different fields, so they
    // may come in either order.
    PlaylistEntry hint;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'#')) {
            if (line.startsWith(QStringLiteral("#EXTINF:"), Qt::CaseInsensitive))
                ReadExtInf(QStringView(line).mid(8), hint);
            else if (line.startsWith(kRatesTag))
                ReadRates(QStringView(line).mid(kRatesTag.size()), hint);
            continue;
        }
        PlaylistEntry entry = std::move(hint);
        // Moving does not clear the plain numbers, so without this reset one track's tags would
        // carry over to the next. It comes before the path is checked, so a skipped entry uses up
        // its tags too.
        hint = {};
        entry.path = ResolveEntry(line, folder, skippedNonLocal);
        if (entry.path.isEmpty())
            continue;
        entries.push_back(std::move(entry));
        if (entries.size() >= kMaxPlaylistEntries)
            break;
    }
    return entries;
}

std::vector<PlaylistEntry> ParsePls(const QStringList& lines, const QDir& folder,
                                    int& skippedNonLocal) {
    struct Numbered {
        QString file;
        QString title;
        int64_t seconds = -1;
    };
    // Ordered by number, because the lines may come in any order: a File2 written before File1
    // still becomes the later entry.
    std::map<int, Numbered> numbered;
    // With nine digits at most, the number fits an int and toInt() cannot overflow.
    static const QRegularExpression key(QStringLiteral("^(File|Title|Length)(\\d{1,9})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const auto match = key.match(line.left(equals).trimmed());
        if (!match.hasMatch())
            continue;
        // At the limit new numbers are ignored, but lines for known ones still count, so an
        // accepted entry does not lose its title or length.
        if (numbered.size() >= kMaxPlaylistEntries && !numbered.count(match.captured(2).toInt()))
            continue;
        Numbered& n = numbered[match.captured(2).toInt()];
        const QString value = line.mid(equals + 1).trimmed();
        const QString name = match.captured(1).toLower();
        if (name == u"file") {
            n.file = value;
        } else if (name == u"title") {
            n.title = value;
        } else {
            bool ok = false;
            const qlonglong seconds = value.toLongLong(&ok);
            n.seconds = ok && seconds >= 0 ? seconds : -1;
        }
    }
    std::vector<PlaylistEntry> entries;
    for (auto& [number, n] : numbered) {
        // A number that has only a title or a length names no track.
        if (n.file.isEmpty())
            continue;
        PlaylistEntry entry{ResolveEntry(n.file, folder, skippedNonLocal), n.title, n.seconds};
        if (!entry.path.isEmpty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

QString Canonical(const QString& fileName) {
    // Resolving links gives one key per file, so a loop that runs through a symbolic link is
    // noticed as well. The result is empty for a file that does not exist, hence the fallback.
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(fileName).absoluteFilePath() : canonical;
}

void ReadNested(const QString& fileName, PlaylistRead& into, QSet<QString>& reading, int depth) {
    const QString key = Canonical(fileName);
    // The set holds only the chain of playlists now open, not all those read so far. The depth
    // limit ends long chains of different files.
    if (reading.contains(key) || depth > kMaxNesting) {
        ++into.skippedPlaylists;
        return;
    }
    QFile file(fileName);
    if (!OpenRegularFile(file)) {
        into.errors << QStringLiteral("%1: not a readable file").arg(fileName);
        return;
    }
    if (file.size() > kMaxPlaylistBytes) {
        into.errors << QStringLiteral("%1: larger than %2 MB, not read")
                           .arg(fileName)
                           .arg(kMaxPlaylistBytes / (1024 * 1024));
        return;
    }
    const QByteArray data = file.read(kMaxPlaylistBytes + 1);
    // The extra byte requested shows a file that grew past the limit after the size check.
    // Playlist text in the encodings handled here has no zero bytes, so one marks other data.
    if (data.size() > kMaxPlaylistBytes || data.contains('\0')) {
        into.errors << QStringLiteral("%1: not a playlist").arg(fileName);
        return;
    }
    std::vector<PlaylistEntry> entries = ParsePlaylistText(data, fileName, into.skippedNonLocal);
    // Has to precede the loop, or a playlist that names itself would be read again at each level
    // down to the depth limit.
    reading.insert(key);
    for (PlaylistEntry& entry : entries) {
        // The entries are shared by all levels, so the limit covers the whole tree and not each
        // file.
        if (into.entries.size() >= kMaxPlaylistEntries)
            break;
        // A playlist that is missing falls through and stays as an ordinary entry. For one that is
        // read, the title and length given by the outer list are dropped.
        if (IsPlaylistFile(entry.path) && QFileInfo(entry.path).exists())
            ReadNested(entry.path, into, reading, depth + 1);
        else
            into.entries.push_back(std::move(entry));
    }
    // Taken out again so that the same playlist may appear twice side by side; only one inside
    // itself is a loop.
    reading.remove(key);
}

// The path as a playlist beside `folder` names it: relative when the file
// lies in the folder or below it. A path that a reader would take for a
// comment, a URL or a Windows path, or that holds a line break, is written
// as a file URL.
QString EntryText(const QString& path, const QDir& folder) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QString text = absolute;
    const QString relative = folder.relativeFilePath(absolute);
    // With the playlist in /m, "/m/rock/a.mp3" becomes "rock/a.mp3", while "/n/a.mp3" would need
    // "../" and so stays absolute.
    if (!relative.startsWith(QStringLiteral("../")) && relative != u".." &&
        !QDir::isAbsolutePath(relative))
        text = relative;
    // Blanks at either end rule a text out because the parser trims each line. An absolute path
    // starts with '/', so it needs no test for a scheme or drive.
    const bool plain = !text.startsWith(u'#') && !text.contains(u'\n') && !text.contains(u'\r') &&
                       !text.contains(u'\\') && text.trimmed() == text &&
                       (QDir::isAbsolutePath(text) || (!HasScheme(text) && !HasDriveLetter(text)));
    if (plain)
        return text;
    // Percent-encoding turns a line break into "%0A", which keeps the entry on one line.
    return QString::fromUtf8(QUrl::fromLocalFile(absolute).toEncoded());
}

}  // namespace

bool IsPlaylistFile(const QString& fileName) {
    // Without the folder, "/music/.m3u" is judged as ".m3u", which HasExt() turns down.
    const QString name = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    return HasExt(name, QLatin1StringView(".m3u")) || HasExt(name, QLatin1StringView(".m3u8")) ||
           HasExt(name, QLatin1StringView(".pls"));
}

std::vector<PlaylistEntry> ParsePlaylistText(const QByteArray& data, const QString& fileName,
                                             int& skippedNonLocal) {
    const QString text = DecodeText(data, fileName);
    // "\r\n" is listed first so that it matches as one break and not as two.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    const QDir folder = QFileInfo(fileName).absoluteDir();
    if (HasExt(fileName, QLatin1StringView(".pls")))
        return ParsePls(lines, folder, skippedNonLocal);
    return ParseM3u(lines, folder, skippedNonLocal);
}

void ReadPlaylistFile(const QString& fileName, PlaylistRead& into) {
    QSet<QString> reading;
    ReadNested(fileName, into, reading, 0);
}

QByteArray FormatM3u8(const std::vector<PlaylistEntry>& entries, const QString& fileName,
                      const QByteArray& header, bool withRates) {
    const QDir folder = QFileInfo(fileName).absoluteDir();
    QByteArray out("#EXTM3U\n");
    // Goes in as given, so the caller has to pass whole lines, each with its own newline.
    out += header;
    for (const PlaylistEntry& entry : entries) {
        if (withRates && (entry.bitRate > 0 || entry.freq > 0))
            out += kRatesTag.toLatin1() + QByteArray::number(entry.bitRate) + ',' +
                   QByteArray::number(entry.freq) + '\n';
        QString title = entry.title;
        // A line break in a title would make the rest of it read back as a path.
        title.replace(u'\r', u' ').replace(u'\n', u' ');
        out +=
            "#EXTINF:" + QByteArray::number(qlonglong(entry.seconds)) + ',' + title.toUtf8() + '\n';
        out += EntryText(entry.path, folder).toUtf8() + '\n';
    }
    return out;
}

bool WriteM3u8(const QString& fileName, const std::vector<PlaylistEntry>& entries,
               const QByteArray& header, bool withRates) {
    return ReplaceFileContent(fileName, FormatM3u8(entries, fileName, header, withRates));
}

}  // namespace tavo::platform
