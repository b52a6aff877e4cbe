#pragma once
// Read-only access to a skin.ini. The whole file decodes as UTF-8 when it is
// valid UTF-8 with non-ASCII bytes and as Windows-1251 otherwise, the code page
// skins were written in. Section and key names match without regard to ASCII
// letter case; the first section of a name wins. A missing file reads as one
// in which every key is missing.

#include <QString>
#include <optional>
#include <vector>

namespace tavo::skins {

class SkinIniFile {
  public:
    explicit SkinIniFile(const QString& fileName);

    // The value of a present key, even an empty one; `def` for a missing key.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // `def` for a missing key and for a value that is not an integer.
    int ReadInteger(const QString& section, const QString& key, int def) const;

  private:
    struct Entry {
        QString section;
        QString key;
        QString value;
    };

    std::optional<QString> Find(const QString& section, const QString& key) const;

    std::vector<Entry> entries_;  // in file order
};

}  // namespace tavo::skins
