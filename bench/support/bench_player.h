#pragma once
// What the benchmarks that build a whole player offscreen share: a message
// sink that only prints, a copy of a bundled skin into their own folder, and
// a player folder made from it.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "engine/user_messages.h"

namespace tavo::bench {

class SilentMessages : public engine::UserMessages {
  public:
    void ShowError(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void ShowMessage(const QString& text, const QString&, Icon) override { ShowError(text); }
};

// Copies the files of `from` into `to` (made when missing); false when there
// was nothing to copy or a copy failed.
inline bool CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QStringList files = QDir(from).entryList(QDir::Files);
    for (const QString& file : files) {
        if (!QFile::copy(from + "/" + file, to + "/" + file))
            return false;
    }
    return !files.isEmpty();
}

// Lays out a player folder in `folder`: the first bundled skin, chosen in its
// config.ini, and (when asked) the built shell archive. False when a file
// could not be copied or written.
inline bool MakePlayerFolder(const QString& folder, bool withShellArchive) {
    if (!CopyFolder(QStringLiteral(TAVO_BUILD_DIR "/Skins/TavoClassic"),
                    folder + "/Skins/TavoClassic"))
        return false;
    if (withShellArchive &&
        !QFile::copy(QStringLiteral(TAVO_BUILD_DIR "/TavoShell.dpi"), folder + "/TavoShell.dpi"))
        return false;
    QFile config(folder + "/config.ini");
    return config.open(QIODevice::WriteOnly) &&
           config.write("[Main]\nSkin=Skins/TavoClassic/\n") > 0;
}

}  // namespace tavo::bench
