#pragma once
// Builds Ogg Vorbis files byte by byte: pages, the identification header and
// the comment header. Checksums are left zero, as the reader ignores them.

#include <cstdint>
#include <string>
#include <vector>

namespace tavo::testing {

// One Ogg page carrying `body` as a single packet, its segment table laced
// from the body's size.
std::string OggPage(const std::string& body, int64_t granule = 0, uint32_t sequence = 0);

// The 30-byte Vorbis identification header.
std::string VorbisIdentification(uint8_t channels = 2, uint32_t sampleRate = 44100,
                                 int32_t nominalBitRate = 128000);

// One comment entry: its 32-bit length and its bytes.
std::string VorbisEntry(const std::string& text);

// A comment header: packet type 3, "vorbis", the vendor entry, the count
// (the number of comments unless given) and the comment entries.
std::string VorbisComments(const std::string& vendor, const std::vector<std::string>& comments,
                           int64_t count = -1);

// A whole file: the identification page, a page with `commentHeader`, and a
// last page with `granule` when it is positive.
std::string OggVorbisFile(const std::string& identification, const std::string& commentHeader,
                          int64_t granule = 88200);

}  // namespace tavo::testing
