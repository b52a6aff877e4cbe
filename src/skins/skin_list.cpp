#include "skins/skin_list.h"

#include <QDir>

#include "skins/skin_files.h"
#include "skins/skin_ini_file.h"

namespace tavo::skins {

SkinList SkinList::Build(const AppDir& appDir) {
    SkinList list;
    const QDir skins(appDir.SkinsFolder());
    if (!skins.exists()) {
        return list;
    }
    // Without QDir::Hidden and QDir::System, dot files, sockets, devices and
    // dangling links stay out, as hidden and system entries do on Windows.
    const QStringList names =
        skins.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const int index = list.Count();
        TSkinData data;
        data.Folder = appDir.SkinsFolder() + name + u'/';
        const SkinIniFile ini(data.Folder + QStringLiteral("skin.ini"));
        data.AuthorName =
            ini.ReadString(QStringLiteral("SkinData"), QStringLiteral("AuthorName"), {});
        data.Version = ini.ReadString(QStringLiteral("SkinData"), QStringLiteral("Version"), {});
        data.SkinName = ini.ReadString(QStringLiteral("SkinData"), QStringLiteral("SkinName"), {});
        if (SkinFilesPresent(data.Folder)) {
            list.menu_.push_back({index, data.SkinName.isEmpty() ? name : data.SkinName});
        }
        list.items_.push_back(std::move(data));
    }
    return list;
}

}  // namespace tavo::skins
