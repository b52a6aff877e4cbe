#pragma once
// Skin folders written by a test into a temporary AppDir.

#include <QString>
#include <QTemporaryDir>
#include <string_view>

#include "platform/app_dir.h"

namespace tavo::skins::testing {

class SkinFolderFixture {
  public:
    SkinFolderFixture();

    platform::AppDir App() const { return platform::AppDir(dir_.path()); }
    // AppDir + "Skins/" + name + "/", created.
    QString Folder(const QString& name) const;
    // Every required file as a tiny empty placeholder, except `missing`.
    QString CompleteSkin(const QString& name, std::string_view missing = {}) const;
    void WriteFile(const QString& path, const QByteArray& content) const;

  private:
    QTemporaryDir dir_;
};

}  // namespace tavo::skins::testing
