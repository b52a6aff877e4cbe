#include "playlist/ogg_vorbis.h"

#include <array>
#include <cmath>
#include <cstring>

#include "platform/ascii_text.h"
#include "platform/code_page.h"
#include "playlist/byte_reader.h"

namespace tavo::playlist {

namespace {

constexpr int kPageHeaderSize = 282;  // 27 fixed bytes and a full segment table
constexpr int kIdentificationSize = 30;
constexpr int kCommentBufferSize = 250;
constexpr int kGranuleWindows = 50;
constexpr int kGranuleStep = 241;
constexpr int kGranuleWindowSize = 251;

// The comment texts of one read, indexed like kFieldNames; 0 is the vendor.
enum Field {
    kVendor,
    kTitle,
    kArtist,
    kAlbum,
    kTrackNumber,
    kDate,
    kGenre,
    kComment,
    kPerformer,
    kDescription,
    kFieldCount
};

constexpr std::array<const char*, kFieldCount> kFieldNames = {
    "",     "TITLE", "ARTIST",  "ALBUM",     "TRACKNUMBER",
    "DATE", "GENRE", "COMMENT", "PERFORMER", "DESCRIPTION"};

uint32_t LittleEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

// Reads n bytes at pos into a zeroed buffer; a short file leaves the rest zero.
template <size_t N>
std::array<uint8_t, N> ReadBlockAt(ByteReader& file, int64_t pos) {
    std::array<uint8_t, N> block{};
    if (file.Seek(pos))
        file.ReadSome(block.data(), N);
    return block;
}

QByteArray TrimControls(const QByteArray& text) {
    return platform::TrimControls(text).toByteArray();
}

int32_t GetID3v2Size(ByteReader& file) {
    const auto header = ReadBlockAt<10>(file, 0);
    if (std::memcmp(header.data(), "ID3", 3) != 0)
        return 0;
    int64_t size = int64_t(header[6]) * (1 << 21) + int64_t(header[7]) * (1 << 14) +
                   int64_t(header[8]) * (1 << 7) + header[9] + 10;
    if (header[5] & 16)
        size += 10;  // footer
    return size > file.Size() ? 0 : int32_t(size);
}

// The granule position of the page that starts nearest to the end, searched
// in the last 50 windows of 251 bytes, which overlap by 10 bytes.
int32_t FindLastGranule(ByteReader& file) {
    for (int k = 1; k <= kGranuleWindows; ++k) {
        int64_t start = file.Size() - int64_t(kGranuleStep) * k - 10;
        const bool atFileStart = start <= 0;
        if (atFileStart)
            start = 0;
        const auto window = ReadBlockAt<kGranuleWindowSize>(file, start);
        for (int j = kGranuleStep; j >= 0; --j) {
            if (std::memcmp(window.data() + j, "OggS", 4) == 0) {
                const auto page = ReadBlockAt<kPageHeaderSize>(file, start + j);
                return int32_t(LittleEndian32(page.data() + 6));
            }
        }
        if (atFileStart)
            break;  // every further window would be this one again
    }
    return 0;
}

class CommentParser {
  public:
    std::array<QString, kFieldCount> texts;

    void SetCommentField(const QByteArray& text) {
        const qsizetype eq = text.indexOf('=');
        if (eq < 0) {
            // Before the first NAME=value entry, a text without "=" is the vendor.
            if (texts[kVendor].isEmpty())
                texts[kVendor] = platform::DecodeCp1251(text);
            return;
        }
        QByteArray name = text.left(eq);
        for (char& c : name) {
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        }
        for (int i = 1; i < kFieldCount; ++i) {
            if (name == QByteArrayView(kFieldNames[i]))
                texts[i] = TOggVorbis::Utf8ToWide(TrimControls(text.mid(eq + 1)));
        }
    }

    // The file is positioned after the 7 identifying bytes. The first entry
    // is the vendor string, followed by the comment count and the comments.
    // Each entry is cut to 250 bytes while the next is found by its full
    // length. A header whose count or lengths run past the end of the file,
    // or that gives a negative length, is damaged and reads as no comments
    // at all. Every pass consumes at least its 4-byte length, so the loop is
    // bounded by the file size.
    bool ReadVorbisComments(ByteReader& file) {
        int32_t count = 0;
        for (int32_t i = 0; i == 0 || i <= count; ++i) {
            int32_t length;
            if (!file.ReadI32(length) || length < 0 || length > file.Remaining())
                return Damaged();
            const int64_t entryStart = file.Pos();
            char buffer[kCommentBufferSize] = {};
            file.ReadSome(buffer, std::min(length, kCommentBufferSize));
            SetCommentField(TrimControls(QByteArray(buffer, kCommentBufferSize)));
            if (!file.Seek(entryStart + length))
                return Damaged();
            if (i == 0 && !file.ReadI32(count))
                return Damaged();
            if (i == INT32_MAX)
                break;
        }
        return true;
    }

  private:
    bool Damaged() {
        texts = {};
        return false;
    }
};

uint16_t ExtractTrack(const QString& text) {
    const qsizetype slash = text.indexOf('/');
    bool ok = false;
    const int value = (slash < 0 ? text : text.left(slash)).toInt(&ok);
    return ok ? uint16_t(value & 0xFF) : 0;
}

int64_t RoundHalfEven(double value) {
    return int64_t(std::nearbyint(value));
}

}  // namespace

void TOggVorbis::ResetData() {
    *this = TOggVorbis();
}

bool TOggVorbis::ReadFromFile(const QString& fileName) {
    ResetData();
    return ReadWholeFile(fileName, [this](ByteReader& reader) { return Read(reader); });
}

bool TOggVorbis::ReadFromBuffer(const QByteArray& bytes) {
    ResetData();
    return ReadWholeBuffer(bytes, [this](ByteReader& reader) { return Read(reader); });
}

bool TOggVorbis::Read(ByteReader& file) {
    const int32_t id3v2Size = GetID3v2Size(file);

    const auto firstPage = ReadBlockAt<kPageHeaderSize>(file, id3v2Size);
    if (std::memcmp(firstPage.data(), "OggS", 4) != 0)
        return false;
    const int64_t identificationPos = int64_t(id3v2Size) + 27 + firstPage[26];
    const auto identification = ReadBlockAt<kIdentificationSize>(file, identificationPos);
    if (identification[0] != 1 || std::memcmp(identification.data() + 1, "vorbis", 6) != 0)
        return false;

    const int64_t secondPagePos = identificationPos + kIdentificationSize;
    const auto secondPage = ReadBlockAt<kPageHeaderSize>(file, secondPagePos);
    const int64_t commentPos = secondPagePos + 27 + secondPage[26];
    const auto commentId = ReadBlockAt<7>(file, commentPos);
    CommentParser comments;
    if (commentId[0] == 3 && std::memcmp(commentId.data() + 1, "vorbis", 6) == 0 &&
        file.Seek(commentPos + 7))
        comments.ReadVorbisComments(file);

    FileSize = file.Size();
    ID3v2Size = id3v2Size;
    ChannelModeID = identification[11];
    SampleRate = uint16_t(LittleEndian32(identification.data() + 12));
    const auto nominal = int32_t(LittleEndian32(identification.data() + 20));
    BitRateNominal = uint16_t(RoundHalfEven(nominal / 1000.0));
    Samples = FindLastGranule(file);

    const auto& texts = comments.texts;
    Title = texts[kTitle];
    Artist = texts[kArtist].isEmpty() ? texts[kPerformer] : texts[kArtist];
    Album = texts[kAlbum];
    Track = ExtractTrack(texts[kTrackNumber]);
    Date = texts[kDate];
    Genre = texts[kGenre];
    Comment = texts[kComment].isEmpty() ? texts[kDescription] : texts[kComment];
    Vendor = texts[kVendor];
    return true;
}

QString TOggVorbis::Utf8ToWide(const QByteArray& bytes) {
    QString result;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const uint8_t lead = data[i];
        if (lead < 128) {
            result += QChar(lead);
            ++i;
            continue;
        }
        // Four-byte sequences give characters beyond 16 bits, so they are
        // told apart from three-byte ones and kept as surrogate pairs.
        const int length = (lead & 0xF8) == 0xF0 ? 4 : (lead & 32) ? 3 : 2;
        if (i + length > size)
            break;
        bool complete = true;
        for (int k = 1; k < length; ++k)
            complete = complete && (data[i + k] & 0xC0) == 0x80;
        if (!complete)
            break;
        if (length == 2) {
            result += QChar(char16_t((lead & 0x1F) * 64 + (data[i + 1] & 0x3F)));
        } else if (length == 3) {
            result += QChar(
                char16_t((lead & 0x0F) * 4096 + (data[i + 1] & 0x3F) * 64 + (data[i + 2] & 0x3F)));
        } else {
            const char32_t code = char32_t(lead & 0x07) << 18 | char32_t(data[i + 1] & 0x3F) << 12 |
                                  char32_t(data[i + 2] & 0x3F) << 6 | (data[i + 3] & 0x3F);
            if (code > 0x10FFFF)
                break;
            result += QString::fromUcs4(&code, 1);
        }
        i += length;
    }
    return result;
}

double TOggVorbis::Duration() const {
    if (Samples > 0)
        return SampleRate == 0 ? 0.0 : double(Samples) / SampleRate;
    if (BitRateNominal > 0 && ChannelModeID > 0)
        return double(FileSize - ID3v2Size) / BitRateNominal / ChannelModeID / 125 * 2;
    return 0.0;
}

uint16_t TOggVorbis::BitRate() const {
    const double duration = Duration();
    if (duration <= 0)
        return 0;
    return uint16_t(RoundHalfEven(double(FileSize - ID3v2Size) / duration / 125));
}

bool TOggVorbis::Valid() const {
    return (ChannelModeID == 1 || ChannelModeID == 2) && SampleRate > 0 && Duration() > 0.1 &&
           BitRate() > 0;
}

}  // namespace tavo::playlist
