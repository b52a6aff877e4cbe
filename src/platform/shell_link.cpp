#include "platform/shell_link.h"

#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <optional>

#include "platform/code_page.h"

namespace tavo::platform {

namespace {

constexpr uint32_t kHeaderSize = 0x4C;
// {00021401-0000-0000-C000-000000000046} as it is stored.
constexpr unsigned char kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// LinkFlags of the header.
constexpr uint32_t kHasLinkTargetIdList = 0x01;
constexpr uint32_t kHasLinkInfo = 0x02;
constexpr uint32_t kForceNoLinkInfo = 0x100;

// LinkInfoFlags.
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x01;
constexpr uint32_t kCommonNetworkRelativeLinkAndPathSuffix = 0x02;

constexpr uint32_t kLinkInfoHeaderSize = 0x1C;
// Headers of this size or more carry the offsets of the Unicode strings.
constexpr uint32_t kLinkInfoUnicodeHeaderSize = 0x24;
constexpr uint32_t kNetworkLinkUnicodeOffsetsFrom = 0x14;

// Little-endian reads inside one span of bytes; every read is checked
// against the span's end.
class Span {
  public:
    Span(const char* data, qsizetype size) : data_(data), size_(size) {}

    qsizetype Size() const { return size_; }

    std::optional<uint32_t> U16(qsizetype at) const { return Number(at, 2); }
    std::optional<uint32_t> U32(qsizetype at) const { return Number(at, 4); }

    // The part [at, at + length), when it lies inside this span.
    std::optional<Span> Part(qsizetype at, qsizetype length) const {
        if (at < 0 || length < 0 || at > size_ || length > size_ - at)
            return std::nullopt;
        return Span(data_ + at, length);
    }

    bool Matches(qsizetype at, const unsigned char* bytes, qsizetype length) const {
        const auto part = Part(at, length);
        if (!part)
            return false;
        for (qsizetype i = 0; i < length; ++i)
            if (static_cast<unsigned char>(part->data_[i]) != bytes[i])
                return false;
        return true;
    }

    // A zero-terminated single-byte string starting at `at`; nothing when
    // the span ends before its terminator.
    std::optional<QString> AnsiString(qsizetype at) const {
        if (at < 0 || at >= size_)
            return std::nullopt;
        for (qsizetype end = at; end < size_; ++end)
            if (data_[end] == 0)
                return DecodeUtf8OrCp1251(QByteArray(data_ + at, end - at));
        return std::nullopt;
    }

    // A zero-terminated UTF-16LE string starting at `at`.
    std::optional<QString> UnicodeString(qsizetype at) const {
        if (at < 0 || at >= size_)
            return std::nullopt;
        QString text;
        for (qsizetype pos = at; pos + 1 < size_; pos += 2) {
            const auto unit = U16(pos);
            if (*unit == 0)
                return text;
            text.append(QChar(char16_t(*unit)));
        }
        return std::nullopt;
    }

  private:
    std::optional<uint32_t> Number(qsizetype at, int bytes) const {
        const auto part = Part(at, bytes);
        if (!part)
            return std::nullopt;
        uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(part->data_[i]);
        return value;
    }

    const char* data_;
    qsizetype size_;
};

// The string whose offset field lies at `offsetField` of `info`; offsets of
// zero mean the string is absent.
std::optional<QString> StringAt(const Span& info, qsizetype offsetField, bool unicode) {
    const auto offset = info.U32(offsetField);
    if (!offset || *offset == 0)
        return std::nullopt;
    return unicode ? info.UnicodeString(qsizetype(*offset)) : info.AnsiString(qsizetype(*offset));
}

// The Unicode form when the structure has one, the single-byte form otherwise.
std::optional<QString> PreferUnicode(const Span& info, bool hasUnicode, qsizetype ansiField,
                                     qsizetype unicodeField) {
    if (hasUnicode) {
        if (auto text = StringAt(info, unicodeField, true))
            return text;
    }
    return StringAt(info, ansiField, false);
}

QString NetworkTarget(const Span& info, const QString& suffix) {
    const auto offset = info.U32(0x14);
    const auto sizeField = offset ? info.U32(qsizetype(*offset)) : std::nullopt;
    if (!sizeField)
        return {};
    const auto link = info.Part(qsizetype(*offset), qsizetype(*sizeField));
    if (!link)
        return {};
    const auto netNameOffset = link->U32(0x08);
    if (!netNameOffset)
        return {};
    std::optional<QString> name;
    if (*netNameOffset > kNetworkLinkUnicodeOffsetsFrom)
        name = StringAt(*link, 0x14, true);
    if (!name)
        name = StringAt(*link, 0x08, false);
    if (!name || name->isEmpty())
        return {};
    if (suffix.isEmpty())
        return *name;
    return name->endsWith(u'\\') ? *name + suffix : *name + u'\\' + suffix;
}

}  // namespace

QString ShellLinkTarget(const QByteArray& bytes) {
    const Span link(bytes.constData(), bytes.size());
    if (link.Size() < kHeaderSize || link.U32(0) != kHeaderSize ||
        !link.Matches(4, kLinkClsid, sizeof kLinkClsid))
        return {};
    const uint32_t flags = *link.U32(0x14);
    if (!(flags & kHasLinkInfo) || (flags & kForceNoLinkInfo))
        return {};

    qsizetype at = kHeaderSize;
    if (flags & kHasLinkTargetIdList) {
        const auto idListSize = link.U16(at);
        if (!idListSize)
            return {};
        at += 2 + qsizetype(*idListSize);
    }
    const auto infoSize = link.U32(at);
    if (!infoSize)
        return {};
    const auto info = link.Part(at, qsizetype(*infoSize));
    if (!info)
        return {};
    const auto headerSize = info->U32(0x04);
    const auto infoFlags = info->U32(0x08);
    if (!headerSize || *headerSize < kLinkInfoHeaderSize || !infoFlags)
        return {};
    const bool unicode = *headerSize >= kLinkInfoUnicodeHeaderSize;

    const QString suffix = PreferUnicode(*info, unicode, 0x18, 0x20).value_or(QString());
    // A local path is the one that can name a file here; a share name is the
    // fallback for links to network files.
    if (*infoFlags & kVolumeIdAndLocalBasePath) {
        const auto base = PreferUnicode(*info, unicode, 0x10, 0x1C);
        if (base && !base->isEmpty())
            return *base + suffix;
    }
    if (*infoFlags & kCommonNetworkRelativeLinkAndPathSuffix)
        return NetworkTarget(*info, suffix);
    return {};
}

QString ResolveShortcut(const QString& linkPath) {
    const QFileInfo about(linkPath);
    // Only regular files: a FIFO or a device would block or never end.
    if (!about.isFile() || about.size() > kMaxShellLinkBytes)
        return {};
    QFile file(linkPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ShellLinkTarget(file.read(kMaxShellLinkBytes));
}

}  // namespace tavo::platform
