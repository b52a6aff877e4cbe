#include "platform/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <utility>

#include "platform/ini_write_error.h"

namespace tavo::platform {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArray Trimmed(const QByteArray& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

bool SameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name of a "[Section]" line, or nullopt for other lines. A header that
// lacks its closing bracket names everything after the opening one.
std::optional<QByteArray> SectionName(const QByteArray& line) {
    const QByteArray text = Trimmed(line);
    if (!text.startsWith('[')) {
        return std::nullopt;
    }
    qsizetype close = text.indexOf(']');
    if (close < 0) {
        close = text.size();
    }
    return Trimmed(text.mid(1, close - 1));
}

struct KeyValue {
    QByteArray key;
    int valueStart;
};

std::optional<KeyValue> ParseKeyLine(const QByteArray& line) {
    const QByteArray text = Trimmed(line);
    if (text.isEmpty() || text.startsWith(';') || text.startsWith('#') || text.startsWith('[')) {
        return std::nullopt;
    }
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) {
        return std::nullopt;
    }
    QByteArray key = Trimmed(line.left(eq));
    if (key.isEmpty()) {
        return std::nullopt;
    }
    qsizetype valueStart = eq + 1;
    while (valueStart < line.size() && IsBlank(line[valueStart])) {
        ++valueStart;
    }
    return KeyValue{std::move(key), int(valueStart)};
}

bool HasLineBreak(const QByteArray& text) {
    return text.contains('\n') || text.contains('\r');
}

std::optional<int> ParseDigits(const QByteArray& digits, int base, bool negative) {
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * base + digit;
        if (value > 0xFFFFFFFFLL) {
            return std::nullopt;
        }
    }
    if (base == 16) {
        // Hexadecimal texts name the 32 bits themselves: $FFFFFFFF is -1.
        const auto bits = static_cast<uint32_t>(value);
        const auto result = static_cast<int32_t>(bits);
        return negative ? -result : result;
    }
    if (negative) {
        value = -value;
    }
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return int(value);
}

}  // namespace

std::optional<int> ParseIniInteger(const QByteArray& text) {
    QByteArray body = Trimmed(text);
    bool negative = false;
    if (body.startsWith('-') || body.startsWith('+')) {
        negative = body.startsWith('-');
        body.remove(0, 1);
    }
    if (body.startsWith('$')) {
        return ParseDigits(body.mid(1), 16, negative);
    }
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        return ParseDigits(body.mid(2), 16, negative);
    }
    return ParseDigits(body, 10, negative);
}

namespace {
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
}  // namespace

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    QByteArray data = file.readAll();
    // A byte-order mark (as some editors write) is not part of the first line.
    if (data.startsWith(kUtf8Bom)) {
        bom_ = true;
        data.remove(0, 3);
    }
    const qsizetype firstNewline = data.indexOf('\n');
    if (firstNewline > 0 && data[firstNewline - 1] == '\r') {
        newline_ = "\r\n";
    }
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        lines_.push_back(std::move(line));
    }
    if (data.endsWith('\n') || data.isEmpty()) {
        lines_.pop_back();
    }
}

std::optional<int> IniFile::FindSection(const QByteArray& section) const {
    for (int i = 0; i < int(lines_.size()); ++i) {
        const auto name = SectionName(lines_[i]);
        if (name && SameName(*name, section)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<IniFile::KeyLine> IniFile::FindKey(const QByteArray& section,
                                                 const QByteArray& key) const {
    const auto header = FindSection(section);
    if (!header) {
        return std::nullopt;
    }
    for (int i = *header + 1; i < int(lines_.size()); ++i) {
        if (SectionName(lines_[i])) {
            break;
        }
        const auto parsed = ParseKeyLine(lines_[i]);
        if (parsed && SameName(parsed->key, key)) {
            return KeyLine{i, parsed->valueStart};
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> IniFile::RawValue(const QString& section, const QString& key) const {
    const auto found = FindKey(section.toUtf8(), key.toUtf8());
    if (!found) {
        return std::nullopt;
    }
    return Trimmed(lines_[found->line].mid(found->valueStart));
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const auto raw = RawValue(section, key);
    if (!raw) {
        return def;
    }
    QString value = QString::fromUtf8(*raw);
    if (value.size() > kMaxValueLength) {
        int cut = kMaxValueLength;
        if (value[cut - 1].isHighSurrogate()) {
            --cut;
        }
        value.truncate(cut);
    }
    return value;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    const auto raw = RawValue(section, key);
    if (!raw) {
        return def;
    }
    return ParseIniInteger(*raw).value_or(def);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QByteArray sectionName = section.toUtf8();
    const QByteArray keyName = key.toUtf8();
    const QByteArray text = value.toUtf8();
    if (HasLineBreak(sectionName) || HasLineBreak(keyName) || HasLineBreak(text) ||
        keyName.contains('=')) {
        throw IniWriteError(fileName_);
    }
    const std::vector<QByteArray> before = lines_;
    if (const auto found = FindKey(sectionName, keyName)) {
        QByteArray& line = lines_[found->line];
        line = line.left(found->valueStart) + text;
    } else if (const auto header = FindSection(sectionName)) {
        // After the section's last non-blank line.
        int insertAt = *header + 1;
        for (int i = *header + 1; i < int(lines_.size()) && !SectionName(lines_[i]); ++i) {
            if (!Trimmed(lines_[i]).isEmpty()) {
                insertAt = i + 1;
            }
        }
        lines_.insert(lines_.begin() + insertAt, keyName + '=' + text);
    } else {
        if (!lines_.empty() && !Trimmed(lines_.back()).isEmpty()) {
            lines_.emplace_back();
        }
        lines_.push_back('[' + sectionName + ']');
        lines_.push_back(keyName + '=' + text);
    }
    try {
        Save();
    } catch (...) {
        lines_ = before;
        throw;
    }
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::Save() const {
    const QFileInfo info(fileName_);
    // Renaming over a read-only file would succeed; the file's protection
    // must hold all the same.
    if (info.exists() && !info.isWritable()) {
        throw IniWriteError(fileName_);
    }
    QByteArray data = bom_ ? QByteArray(kUtf8Bom) : QByteArray();
    for (const QByteArray& line : lines_) {
        data += line;
        data += newline_;
    }
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        throw IniWriteError(fileName_);
    }
}

}  // namespace tavo::platform
