/*
 * Writes Ogg pages and the two Vorbis header packets as byte strings. OggVorbisFile puts each
 * packet on a page of its own, in the order identification, comments, audio, and adds a closing
 * page that carries the sample count.
 */
#include "ogg_fixture.h"

#include "byte_fixtures.h"

namespace tavo::testing {

std::string OggPage(const std::string& body, int64_t granule, uint32_t sequence) {
    std::string lacing;
    size_t rest = body.size();
    // Each 255 means that the packet goes on, and the first smaller value ends it. A body of 300
    // gives 255, 45; one of 255 gives 255, 0; an empty one gives a single 0.
    while (rest >= 255) {
        lacing += char(255);
        rest -= 255;
    }
    lacing += char(rest);
    std::string page = "OggS";
    page += char(0);  // version
    page += char(0);  // flags
    page += Le64(uint64_t(granule));
    page += Le32(0x1234);  // serial
    page += Le32(sequence);
    page += Le32(0);  // checksum
    // The count has one byte, so 255 entries are the limit and a body can have at most 254 * 255 +
    // 254 = 65024 bytes.
    page += char(lacing.size());
    return page + lacing + body;
}

std::string VorbisIdentification(uint8_t channels, uint32_t sampleRate, int32_t nominalBitRate) {
    std::string header = "\x01vorbis";
    header += Le32(0);  // version
    header += char(channels);
    header += Le32(sampleRate);
    header += Le32(0);  // maximum bit rate
    header += Le32(uint32_t(nominalBitRate));
    header += Le32(0);  // minimum bit rate
    header += char(0xB8);
    header += char(1);
    return header;
}

std::string VorbisEntry(const std::string& text) {
    return Le32(uint32_t(text.size())) + text;
}

std::string VorbisComments(const std::string& vendor, const std::vector<std::string>& comments,
                           int64_t count) {
    std::string header = "\x03vorbis" + VorbisEntry(vendor);
    // A count of 0 or more replaces the real one, so a header can promise entries it does not
    // have.
    header += Le32(uint32_t(count < 0 ? comments.size() : count));
    for (const auto& comment : comments)
        header += VorbisEntry(comment);
    return header;
}

std::string OggVorbisFile(const std::string& identification, const std::string& commentHeader,
                          int64_t granule) {
    std::string file = OggPage(identification, 0, 0) + OggPage(commentHeader, 0, 1);
    file += OggPage(std::string(4000, '\x55'), 0, 2);  // audio
    // Without this page every granule in the file is 0, which leaves a reader no length to find.
    if (granule > 0)
        file += OggPage(std::string(500, '\x66'), granule, 3);
    return file;
}

}  // namespace tavo::testing
