#pragma once
// Reading the files of a classic skin: a .wsz archive (a zip) or a folder of
// classic bitmaps. Only the files a conversion uses are kept, keyed by their
// lower-case base name, wherever they lie and however they are spelled
// ("Skin\\MAIN.BMP" is "main.bmp").

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>

namespace tavo::skins {

using ClassicFiles = std::map<QString, QByteArray>;

// The bounds an archive must keep; an archive outside them is refused whole.
struct ClassicArchiveLimits {
    qint64 MaxArchiveBytes = 16 << 20;
    int MaxEntries = 512;
    qint64 MaxEntryBytes = 4 << 20;   // uncompressed
    qint64 MaxTotalBytes = 24 << 20;  // uncompressed, over the files kept
};

struct ClassicRead {
    std::optional<ClassicFiles> Files;
    QString Error;  // why the skin cannot be used, when Files is empty
};

// The names a conversion reads ("main.bmp", "pledit.txt", ...).
bool IsClassicSkinFile(const QString& lowerBaseName);

// Reads `path` in process. Refused: a file that is no zip, one larger than
// the limits, an entry whose name leaves the archive (absolute, "..") or
// that is a link, a FIFO or a device, an entry that unpacks to more than it
// declares or than the limits, and an archive with no main.bmp.
ClassicRead ReadClassicArchive(const QString& path, const ClassicArchiveLimits& limits = {});
// The classic files of a folder (no sub-folders), with the same limits.
ClassicRead ReadClassicFolder(const QString& folder, const ClassicArchiveLimits& limits = {});
// True when `folder` holds a classic main.bmp but not Tavo's top.bmp.
bool IsClassicFolder(const QString& folder);

}  // namespace tavo::skins
