#pragma once
// The player's own folder, always ending with "/". Skins, add-ons and the
// settings file are looked for beside the executable.

#include <QString>

namespace tavo::skins {

class AppDir {
  public:
    // `folder` gets a trailing "/" when it lacks one.
    explicit AppDir(const QString& folder);
    // The folder of the running executable; needs the application object.
    static AppDir OfRunningProgram();

    const QString& Path() const { return path_; }
    // AppDir + "Skins/".
    QString SkinsFolder() const { return path_ + QStringLiteral("Skins/"); }

  private:
    QString path_;
};

}  // namespace tavo::skins
