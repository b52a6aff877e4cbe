#pragma once
// Every folder the player reads from or writes to, decided in one place.
//
// A player that runs in place (the build tree, or an unpacked folder) keeps
// everything beside its executable: Skins/, Plugins/, WinampPlugins/,
// TavoShell.dpi and config.ini. An installed player (the executable in
// <prefix>/bin with its data in <prefix>/share/tavo) reads its own skins and
// archive from <prefix>/share/tavo/, its plug-ins from <prefix>/lib/tavo/,
// keeps config.ini in $XDG_CONFIG_HOME/tavo/ and also finds the user's own
// skins and plug-ins in $XDG_DATA_HOME/tavo/, listed after its own.
// Every folder ends with "/".

#include <QString>
#include <QStringList>

namespace tavo::platform {

class AppDir {
  public:
    // A player running in place from `folder` (gets a trailing "/").
    explicit AppDir(const QString& folder);

    // The folders of an installed player.
    struct InstalledFolders {
        QString data;      // <prefix>/share/tavo
        QString library;   // <prefix>/lib/tavo
        QString config;    // $XDG_CONFIG_HOME/tavo
        QString userData;  // $XDG_DATA_HOME/tavo
    };
    static AppDir Installed(const InstalledFolders& folders);

    // Decides the layout from the executable's folder: installed when it
    // holds no Skins folder of its own and <folder>/../share/tavo exists.
    // `home`, `configHome` and `dataHome` are $HOME, $XDG_CONFIG_HOME and
    // $XDG_DATA_HOME (empty when unset).
    static AppDir ForExecutableFolder(const QString& folder, const QString& home,
                                      const QString& configHome, const QString& dataHome);
    // The same for the running executable and its environment. Needs no
    // application object, so that main can find the player's modules before
    // Qt starts.
    static AppDir OfRunningProgram();

    // The player's own data folder: the bundled skins and TavoShell.dpi.
    const QString& Path() const { return path_; }
    bool IsInstalled() const { return !userData_.isEmpty(); }
    // Path() + "Skins/".
    QString SkinsFolder() const { return path_ + QStringLiteral("Skins/"); }
    // The bundled skins' folder, then the user's own when installed.
    QStringList SkinsFolders() const;
    // "Plugins/" and "WinampPlugins/" folders, the player's own first.
    QStringList PluginFolders() const;
    QStringList WinampPluginFolders() const;
    // Where config.ini is written.
    QString ConfigFile() const { return configFolder_ + QStringLiteral("config.ini"); }
    // Where it is read: ConfigFile(), or for an installed player that has
    // not saved yet, the defaults in its data folder.
    QString ConfigFileToRead() const;
    // The folder config.ini lives in (made by the first save when missing).
    const QString& ConfigFolder() const { return configFolder_; }
    QString ShellArchive() const { return path_ + QStringLiteral("TavoShell.dpi"); }
    // The module of the audio library (FFmpeg decoding, SDL output), loaded
    // by this full path: beside the executable, or <prefix>/lib/tavo/.
    QString AudioModule() const { return library_ + QStringLiteral("libtavo-audio.so"); }
    // The player itself (its windows and everything they need), which the
    // executable loads when it does not hand its command line over.
    QString PlayerModule() const { return library_ + QStringLiteral("libtavo-player.so"); }

  private:
    QStringList InOwnThenUser(const QString& own, const QString& name) const;

    QString path_;
    QString library_;
    QString configFolder_;
    QString userData_;  // empty for a player running in place
};

}  // namespace tavo::platform
