#pragma once
// The bundled skins that the build draws into $TAVO_BUILD_DIR/Skins, copied
// where a test's player folder needs a skin.

#include <QDir>
#include <QFile>
#include <QString>

namespace tavo::testing {

inline QString BundledSkinFolder(const QString& skin) {
    return qEnvironmentVariable("TAVO_BUILD_DIR") + QStringLiteral("/Skins/") + skin + u'/';
}

// Copies every file of the bundled `skin` into `folder` (made when missing);
// false when the bundled skin is not there.
inline bool CopyBundledSkin(const QString& folder, const QString& skin = "TavoClassic") {
    const QDir from(BundledSkinFolder(skin));
    const QStringList files = from.entryList(QDir::Files);
    if (files.isEmpty() || !QDir().mkpath(folder))
        return false;
    for (const QString& file : files) {
        const QString target = QDir(folder).filePath(file);
        QFile::remove(target);
        if (!QFile::copy(from.filePath(file), target))
            return false;
    }
    return true;
}

}  // namespace tavo::testing
