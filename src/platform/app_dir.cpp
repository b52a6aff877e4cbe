/*
 * Turns the executable's place and the environment into one set of folders. OfRunningProgram
 * gathers the inputs, ForExecutableFolder picks the layout, and either the one-folder constructor
 * or Installed fills the object. From then on an empty userData_ alone marks a player running in
 * place, and the folder lists and ConfigFileToRead branch on it.
 */
#include "platform/app_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tavo::platform {

namespace {

QString WithSlash(QString folder) {
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path, the
// default under $HOME otherwise (as the base directory rules say).
QString BaseFolder(const QString& variable, const QString& home, const QString& fallback) {
    if (QDir::isAbsolutePath(variable)) {
        return WithSlash(variable);
    }
    // An unset or relative variable lands here: home "/home/u" with fallback ".config/" gives
    // "/home/u/.config/".
    return WithSlash(home) + fallback;
}

}  // namespace

// library_ and configFolder_ copy path_, so path_ must stay declared before them.
AppDir::AppDir(const QString& folder)
    : path_(WithSlash(folder)), library_(path_), configFolder_(path_) {}

AppDir AppDir::Installed(const InstalledFolders& folders) {
    AppDir dir(folders.data);
    dir.library_ = WithSlash(folders.library);
    dir.configFolder_ = WithSlash(folders.config);
    // WithSlash never returns an empty string, so IsInstalled() holds for whatever folders were
    // given.
    dir.userData_ = WithSlash(folders.userData);
    return dir;
}

AppDir AppDir::ForExecutableFolder(const QString& folder, const QString& home,
                                   const QString& configHome, const QString& dataHome) {
    const QString own = WithSlash(folder);
    // cleanPath works on the text and drops the trailing slash, hence the added one: "/usr/bin/"
    // gives "/usr/", and data becomes "/usr/share/tavo/".
    const QString prefix = QDir::cleanPath(own + QStringLiteral("..")) + u'/';
    const QString data = prefix + QStringLiteral("share/tavo/");
    // With neither folder present the player also counts as running in place.
    if (QFileInfo(own + QStringLiteral("Skins")).isDir() || !QFileInfo(data).isDir()) {
        return AppDir(own);
    }
    return Installed(
        {data, prefix + QStringLiteral("lib/tavo/"),
         BaseFolder(configHome, home, QStringLiteral(".config/")) + QStringLiteral("tavo/"),
         BaseFolder(dataHome, home, QStringLiteral(".local/share/")) + QStringLiteral("tavo/")});
}

AppDir AppDir::OfRunningProgram() {
    // Before the application object exists (the display scale is settled
    // then) the folder comes from the running executable's link.
    const QString folder = QCoreApplication::instance()
                               ? QCoreApplication::applicationDirPath()
                               : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return ForExecutableFolder(folder, QDir::homePath(), qEnvironmentVariable("XDG_CONFIG_HOME"),
                               qEnvironmentVariable("XDG_DATA_HOME"));
}

QString AppDir::ConfigFileToRead() const {
    // Looked up on each call, so the answer changes once the first save has made the file.
    if (!IsInstalled() || QFileInfo::exists(ConfigFile())) {
        return ConfigFile();
    }
    return path_ + QStringLiteral("config.ini");
}

QStringList AppDir::InOwnThenUser(const QString& own, const QString& name) const {
    // Folders are listed whether or not they exist.
    QStringList folders{own + name};
    if (IsInstalled()) {
        folders.append(userData_ + name);
    }
    return folders;
}

QStringList AppDir::SkinsFolders() const {
    return InOwnThenUser(path_, QStringLiteral("Skins/"));
}

QStringList AppDir::PluginFolders() const {
    return InOwnThenUser(library_, QStringLiteral("Plugins/"));
}

QStringList AppDir::WinampPluginFolders() const {
    return InOwnThenUser(library_, QStringLiteral("WinampPlugins/"));
}

}  // namespace tavo::platform
