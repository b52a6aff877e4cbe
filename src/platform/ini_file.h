#pragma once
// A Windows-style ini file (config.ini, skin.ini): "[Section]" lines open
// sections, "Key=Value" lines give values. Section and key names match
// without regard to ASCII letter case; the first section of a name wins when
// a file repeats it, and so does the first key of a name within it. Lines the
// reader does not understand, unknown keys and comments are kept as they are.
//
// The file is read once, when the object is made. Its lines are views into
// the one copy of its bytes and each section is one small record, so reading
// costs time and memory in proportion to the file's size however many
// sections it has; a file over kMaxFileSize is not read at all and never
// written over. Every write stores the whole file at once through a
// temporary file renamed over the old one (ReplaceFileContent), so the file
// on disk is always either the old or the new version.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tavo::platform {

class IniFile {
  public:
    // How the file's bytes are text.
    enum class Text {
        Utf8,
        // The whole file is UTF-8 when it is valid UTF-8 with non-ASCII bytes,
        // else Windows-1251, the code page older files were written in.
        Utf8OrWindows1251,
    };

    // Longest value a read returns, in characters.
    static constexpr int kMaxValueLength = 2047;
    // Largest file read, in bytes: settings files are a few kilobytes.
    static constexpr qint64 kMaxFileSize = 1 << 20;

    // A missing or unreadable file, one that is not a regular file or one
    // over kMaxFileSize, reads as an empty one.
    explicit IniFile(QString fileName, Text text = Text::Utf8);

    // Removes what saves of `fileName` killed part way left behind (their
    // temporary files); a later save would remove them too.
    static void RemoveSaveLeftovers(const QString& fileName);

    const QString& FileName() const { return fileName_; }
    // The file is over kMaxFileSize: it reads as empty and every write
    // throws IniWriteError, leaving it as it is.
    bool Oversized() const { return oversized_; }

    // The value of a present key, even an empty one; `def` for a missing key.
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
    // Every "[Name]" line, in file order; a name's first one is its section.
    struct Section {
        int header = 0;       // line of "[Name]"
        int end = 0;          // the next header's line, or the line count
        int insertAt = 0;     // after the section's last non-blank line
        quint32 nameKey = 0;  // NameKey() of the name
    };

    static quint32 NameKey(QByteArrayView name);
    void Index();
    const Section* FindSection(const QByteArray& name) const;
    std::optional<int> FindKey(const QByteArray& section, const QByteArray& key) const;
    std::optional<QByteArray> RawValue(const QString& section, const QString& key) const;
    QByteArray Encode(const QString& text) const;
    QString Decode(const QByteArray& bytes) const;
    void Save() const;

    QString fileName_;
    QByteArray content_;             // the file's bytes, which unchanged lines view
    std::vector<QByteArray> lines_;  // without line terminators
    std::vector<Section> sections_;
    bool oversized_ = false;
    QByteArray newline_ = "\n";
    bool bom_ = false;
    bool windows1251_ = false;
};

// Parses an integer by the ini rules (blanks around it are ignored, an
// optional sign, then decimal digits or hexadecimal after "$" or "0x", whose
// digits give the 32 bits themselves); nullopt when the text is not one.
std::optional<int> ParseIniInteger(QByteArrayView text);
std::optional<int> ParseIniInteger(QStringView text);

}  // namespace tavo::platform
