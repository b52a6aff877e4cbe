#pragma once
// Builds ASF headers byte by byte: the header object and the file
// properties, stream properties and content description objects.

#include <cstdint>
#include <string>
#include <vector>

namespace tavo::testing {

// The 16 bytes of a GUID written as 8-4-4-4-12 hex digits.
std::string AsfGuid(const std::string& text);

extern const char* const kAsfHeaderGuid;
extern const char* const kAsfFilePropertiesGuid;
extern const char* const kAsfStreamPropertiesGuid;
extern const char* const kAsfContentDescriptionGuid;
extern const char* const kAsfExtendedContentDescriptionGuid;

// An object: GUID, 64-bit size (the real one unless given) and body.
std::string AsfObject(const std::string& guidText, const std::string& body, int64_t size = -1);

// The header object with its objects; the count is theirs unless given.
// `tail` (such as a data object) follows the header.
std::string AsfHeader(const std::vector<std::string>& objects, int64_t count = -1,
                      const std::string& tail = std::string(2000, '\0'));

std::string AsfFileProperties(int32_t maxBitRate);
std::string AsfStreamProperties(uint16_t channels, int32_t sampleRate, int32_t byteRate);

// UTF-16LE of UTF-8 text, with a terminating zero when asked.
std::string Utf16(const std::string& utf8, bool terminate = true);

// Five texts (already UTF-16LE): title, author, rights, description, rating.
std::string AsfContentDescription(const std::string& title, const std::string& author,
                                  const std::string& rights = "",
                                  const std::string& description = "",
                                  const std::string& rating = "");

struct AsfDescriptor {
    std::string name;   // UTF-8; written as UTF-16LE with a terminating zero
    uint16_t type;      // 0 text, 3 32-bit integer, ...
    std::string value;  // the value's bytes as stored
};
std::string AsfExtendedContentDescription(const std::vector<AsfDescriptor>& descriptors);

// A stereo 44100 Hz, 128 kbit/s file with these extra objects after the
// properties.
std::string AsfAudioFile(const std::vector<std::string>& extraObjects);

}  // namespace tavo::testing
