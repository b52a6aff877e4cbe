#pragma once
// A Windows-style ini file: "[Section]" lines open sections, "Key=Value" lines
// give values. Section and key names match without regard to ASCII letter
// case; the first section of a name wins when a file repeats it. Lines the
// reader does not understand, unknown keys and comments are kept as they are.
//
// The file is read once, when the object is made. Every write stores the whole
// file at once through a temporary file renamed over the old one, so the file
// on disk is always either the old or the new version. Content is UTF-8.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tavo::platform {

class IniFile {
  public:
    // Longest value a read returns, in characters.
    static constexpr int kMaxValueLength = 2047;

    // A missing or unreadable file reads as an empty one.
    explicit IniFile(QString fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal after "$" or "0x"; anything else gives `def`.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // An integer; non-zero is true.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    // Creates the key (and section) when missing; an existing key keeps its
    // name as spelled in the file and gets the new value. Throws IniWriteError
    // when the file cannot be written, or when the value holds a line break,
    // which an ini line cannot carry.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

  private:
    struct KeyLine {
        int line;
        int valueStart;  // offset of the value's first byte in the raw line
    };

    std::optional<int> FindSection(const QByteArray& section) const;
    std::optional<KeyLine> FindKey(const QByteArray& section, const QByteArray& key) const;
    std::optional<QByteArray> RawValue(const QString& section, const QString& key) const;
    void Save() const;

    QString fileName_;
    std::vector<QByteArray> lines_;  // without line terminators
    QByteArray newline_ = "\n";
    bool bom_ = false;
};

// Parses an integer by the ini rules; nullopt when the text is not one.
std::optional<int> ParseIniInteger(const QByteArray& text);

}  // namespace tavo::platform
