#pragma once
// The folder of the current skin. Every skin file is opened as Path() followed
// directly by its file name, so a non-empty path always ends with "/". Empty
// until start-up sets it; every application of a skin replaces it.

#include <QString>

namespace tavo::skins {

class SkinDir {
  public:
    SkinDir() = default;
    explicit SkinDir(const QString& folder) { Set(folder); }

    // A non-empty folder without a trailing "/" gets one. Another folder
    // than before forgets the classic source.
    void Set(const QString& folder);
    // For a classic skin converted into Path(): the .wsz file or folder it
    // came from, as config.ini is to name it; empty for a Tavo skin.
    void SetClassicSource(const QString& source) { classicSource_ = source; }
    const QString& ClassicSource() const { return classicSource_; }
    const QString& Path() const { return path_; }
    bool IsEmpty() const { return path_.isEmpty(); }
    // Path() + name, e.g. File("top.bmp").
    QString File(const QString& name) const { return path_ + name; }

  private:
    QString path_;
    QString classicSource_;
};

}  // namespace tavo::skins
