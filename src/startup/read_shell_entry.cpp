#include "startup/read_shell_entry.h"

#include "startup/shell_archive.h"

namespace tavo::startup {

void ReadShellEntry(const QString& fileName, const QString& entryName, QImage& bitmap) {
    const auto data = ReadShellArchiveFile(fileName, entryName.toUtf8());
    if (!data)
        return;
    QImage picture;
    if (!picture.loadFromData(*data, "BMP"))
        throw ShellArchiveError(QStringLiteral("The entry \"%1\" of the shell archive is no bitmap")
                                    .arg(entryName)
                                    .toStdString());
    bitmap = std::move(picture);
}

}  // namespace tavo::startup
