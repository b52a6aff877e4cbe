#include "skins/skin_list.h"

#include <QDir>
#include <QFileInfo>

#include "skins/classic_archive.h"
#include "skins/classic_skin.h"
#include "skins/skin_files.h"
#include "skins/skin_ini.h"

namespace tavo::skins {

SkinList SkinList::Build(const platform::AppDir& appDir) {
    SkinList list;
    for (const QString& folder : appDir.SkinsFolders()) {
        list.Append(folder);
    }
    return list;
}

void SkinList::Append(const QString& skinsFolder) {
    const QDir skins(skinsFolder);
    if (!skins.exists()) {
        return;
    }
    // Without QDir::Hidden and QDir::System, dot files, sockets, devices and
    // dangling links stay out, as hidden and system entries do on Windows.
    const QStringList names =
        skins.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const int index = Count();
        TSkinData data;
        data.Folder = skinsFolder + name + u'/';
        // Classic skins are listed by name alone; they are opened when chosen.
        if (IsClassicArchiveName(name) && QFileInfo(skinsFolder + name).isFile()) {
            data.ClassicSource = skinsFolder + name;
            data.SkinName = QFileInfo(name).completeBaseName();
            menu_.push_back({index, data.SkinName});
            items_.push_back(std::move(data));
            continue;
        }
        if (IsClassicFolder(data.Folder)) {
            data.ClassicSource = skinsFolder + name;
            data.SkinName = name;
            menu_.push_back({index, name});
            items_.push_back(std::move(data));
            continue;
        }
        const platform::IniFile ini = ReadSkinIni(data.Folder);
        data.AuthorName =
            ini.ReadString(QStringLiteral("SkinData"), QStringLiteral("AuthorName"), {});
        data.Version = ini.ReadString(QStringLiteral("SkinData"), QStringLiteral("Version"), {});
        data.SkinName = ini.ReadString(QStringLiteral("SkinData"), QStringLiteral("SkinName"), {});
        // A skin.ini too large to read makes the skin unusable.
        if (!ini.Oversized() && SkinFilesPresent(data.Folder)) {
            menu_.push_back({index, data.SkinName.isEmpty() ? name : data.SkinName});
        }
        items_.push_back(std::move(data));
    }
}

}  // namespace tavo::skins
