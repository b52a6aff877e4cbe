/*
 * Resolves the configured skin name to a path, tests whether that is a classic skin and converts
 * it, returning nullopt at the first step that fails.
 */
#include "startup/classic_skin_choice.h"

#include <QDir>
#include <QFileInfo>

#include "platform/ini_file.h"
#include "skins/classic_archive.h"
#include "skins/classic_skin.h"

namespace tavo::startup {

std::optional<ClassicSkinChoice> ChooseClassicSkin(const QString& appDir,
                                                   const QString& configFile) {
    const platform::IniFile ini(configFile);
    QString named = ini.ReadString("Main", "Skin", QString());
    // With a trailing slash QFileInfo::fileName() would be empty and the archive test would see no
    // name. A value made only of slashes becomes empty and counts as no choice.
    while (named.endsWith(u'/'))
        named.chop(1);
    if (named.isEmpty())
        return std::nullopt;
    // Relative to the player's folder first, then a full path, as for a
    // Tavo skin.
    QString source = appDir + named;
    if (!QFileInfo::exists(source) && QDir::isAbsolutePath(named))
        source = named;
    const QFileInfo info(source);
    const bool classic = (info.isFile() && skins::IsClassicArchiveName(info.fileName())) ||
                         (info.isDir() && skins::IsClassicFolder(source));
    if (!classic)
        return std::nullopt;
    const QString folder = skins::ConvertedSkinFolder(source);
    if (!skins::ConvertClassicSource(source, appDir + QStringLiteral("Skins/TavoClassic/"), folder)
             .Done)
        return std::nullopt;
    // Source keeps the configured spelling, less trailing slashes, not the resolved path.
    return ClassicSkinChoice{folder, named};
}

}  // namespace tavo::startup
