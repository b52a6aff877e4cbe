/*
 * Assembles ASF objects as byte strings from the inside out. Each builder for a kind of object
 * lays out a body and hands it to AsfObject, which puts the GUID and the size in front; AsfHeader
 * then joins finished objects into the body of the header object. AsfAudioFile runs the whole
 * chain for a typical file. Sizes and counts follow from the data unless a caller passes its own,
 * which is how inconsistent headers are made.
 */
#include "asf_fixture.h"

#include <QString>

#include "byte_fixtures.h"

namespace tavo::testing {

// These const pointers can be used from other files only because the header declares them extern;
// without that, const at namespace scope would keep them local to this file.
const char* const kAsfHeaderGuid = "75B22630-668E-11CF-A6D9-00AA0062CE6C";
const char* const kAsfFilePropertiesGuid = "8CABDCA1-A947-11CF-8EE4-00C00C205365";
const char* const kAsfStreamPropertiesGuid = "B7DC0791-A9B7-11CF-8EE6-00C00C205365";
const char* const kAsfContentDescriptionGuid = "75B22633-668E-11CF-A6D9-00AA0062CE6C";
const char* const kAsfExtendedContentDescriptionGuid = "D2D0A440-E307-11D2-97F0-00A0C95EA850";

namespace {
std::string HexBytes(const std::string& hex) {
    std::string out;
    // Takes two digits at a time, so "75B2" gives 0x75 0xB2; an odd last digit is dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}
std::string Reversed(std::string bytes) {
    return std::string(bytes.rbegin(), bytes.rend());
}
}  // namespace

// The first three groups are stored as little-endian numbers and the last two in written order, so
// 75B22630-668E-11CF-A6D9-... begins 30 26 B2 75, 8E 66, CF 11, A6 D9. The offsets 9, 14, 19 and
// 24 step over the dashes.
std::string AsfGuid(const std::string& text) {
    return Reversed(HexBytes(text.substr(0, 8))) + Reversed(HexBytes(text.substr(9, 4))) +
           Reversed(HexBytes(text.substr(14, 4))) + HexBytes(text.substr(19, 4)) +
           HexBytes(text.substr(24, 12));
}

std::string AsfObject(const std::string& guidText, const std::string& body, int64_t size) {
    // The size counts its own object header: 16 bytes of GUID and 8 of size. A negative `size`
    // selects this value, so 0 can still be passed as a wrong size.
    const uint64_t real = 24 + body.size();
    return AsfGuid(guidText) + Le64(size < 0 ? real : uint64_t(size)) + body;
}

std::string AsfHeader(const std::vector<std::string>& objects, int64_t count,
                      const std::string& tail) {
    std::string body = Le32(uint32_t(count < 0 ? objects.size() : count));
    body += char(1);
    body += char(2);
    for (const auto& object : objects)
        body += object;
    // `tail` is added after AsfObject has set the size, so it lies outside the header object.
    return AsfObject(kAsfHeaderGuid, body) + tail;
}

// The filler is not zero, so a read from a wrong place within it gives 0x11111111 instead of an
// innocent-looking 0.
std::string AsfFileProperties(int32_t maxBitRate) {
    // File ID, file size, dates, counts and durations, flags and packet
    // sizes come before the maximum bit rate at offset 100.
    std::string body(100 - 24, '\x11');
    body += Le32(uint32_t(maxBitRate));
    return AsfObject(kAsfFilePropertiesGuid, body);
}

// The format block starts at offset 78 of the object, which puts channels at 80, sample rate at 82
// and byte rate at 86.
std::string AsfStreamProperties(uint16_t channels, int32_t sampleRate, int32_t byteRate) {
    std::string body(78 - 24, '\x22');
    body += Le16(0x0161);  // WMA version 2
    body += Le16(channels);
    body += Le32(uint32_t(sampleRate));
    body += Le32(uint32_t(byteRate));
    body += Le16(2048);  // block align
    body += Le16(16);    // bits per sample
    body += Le16(0);
    return AsfObject(kAsfStreamPropertiesGuid, body);
}

std::string Utf16(const std::string& utf8, bool terminate) {
    const QString text = QString::fromStdString(utf8);
    std::string out;
    // QString holds UTF-16 units, so a character beyond U+FFFF is written as its two surrogates.
    // "A" with the terminator gives 41 00 00 00.
    for (QChar c : text)
        out += Le16(c.unicode());
    if (terminate)
        out += Le16(0);
    return out;
}

std::string AsfContentDescription(const std::string& title, const std::string& author,
                                  const std::string& rights, const std::string& description,
                                  const std::string& rating) {
    std::string body;
    // All five lengths come before the first text, in the same order as the texts. They count
    // bytes, not characters, and must fit in 16 bits.
    for (const auto* text : {&title, &author, &rights, &description, &rating})
        body += Le16(uint16_t(text->size()));
    body += title + author + rights + description + rating;
    return AsfObject(kAsfContentDescriptionGuid, body);
}

std::string AsfExtendedContentDescription(const std::vector<AsfDescriptor>& descriptors) {
    std::string body = Le16(uint16_t(descriptors.size()));
    for (const auto& d : descriptors) {
        // The stored name length includes the terminating zero: a one-letter name counts 4 bytes.
        const std::string name = Utf16(d.name);
        body += Le16(uint16_t(name.size())) + name + Le16(d.type) + Le16(uint16_t(d.value.size())) +
                d.value;
    }
    return AsfObject(kAsfExtendedContentDescriptionGuid, body);
}

std::string AsfAudioFile(const std::vector<std::string>& extraObjects) {
    // The maximum of 128500 bit/s differs from the stream's 16000 * 8 = 128000, so the two sources
    // can be told apart.
    std::vector<std::string> objects = {AsfFileProperties(128500),
                                        AsfStreamProperties(2, 44100, 16000)};
    objects.insert(objects.end(), extraObjects.begin(), extraObjects.end());
    return AsfHeader(objects);
}

}  // namespace tavo::testing
