/*
 * Tests the Ogg Vorbis reader on files built in memory, on files written to disk and on one
 * encoded by ffmpeg. Most tests make their bytes with the fixture builders, pass them through Read
 * and compare the public fields. They cover comment parsing, the derived duration and bit rate,
 * the backward search for the last page, a leading ID3v2 tag, and damaged or cut input. Expected
 * numbers follow from the builders' defaults: 2 channels, 44100 Hz, 128000 bit/s and 88200
 * samples.
 */
#include "playlist/ogg_vorbis.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "byte_fixtures.h"
#include "ogg_fixture.h"
#include "support/audio_fixtures.h"

namespace tavo::playlist {
namespace {

using testing::Le32;
using testing::OggPage;
using testing::OggVorbisFile;
using testing::Q;
using testing::VorbisComments;
using testing::VorbisIdentification;

// Uses EXPECT because gtest's ASSERT macros only work in functions that return void; after a
// failure the caller still gets the tag and goes on.
TOggVorbis Read(const std::string& bytes) {
    TOggVorbis tag;
    EXPECT_TRUE(tag.ReadFromBuffer(QByteArray::fromStdString(bytes)));
    return tag;
}

std::string WithComments(const std::vector<std::string>& comments) {
    return OggVorbisFile(VorbisIdentification(), VorbisComments("vendor", comments));
}

TEST(OggVorbis, ReadsParametersAndComments) {
    const std::string bytes =
        WithComments({"TITLE=Song", "ARTIST=Singer", "ALBUM=Record", "TRACKNUMBER=7/12",
                      "DATE=2001", "GENRE=Rock", "COMMENT=Nice", "OTHER=x"});
    const TOggVorbis tag = Read(bytes);
    EXPECT_EQ(tag.FileSize, int64_t(bytes.size()));
    EXPECT_EQ(tag.ChannelModeID, 2);
    EXPECT_EQ(tag.SampleRate, 44100);
    EXPECT_EQ(tag.BitRateNominal, 128);
    EXPECT_EQ(tag.Samples, 88200);
    EXPECT_EQ(tag.ID3v2Size, 0);
    EXPECT_EQ(tag.Title, "Song");
    EXPECT_EQ(tag.Artist, "Singer");
    EXPECT_EQ(tag.Album, "Record");
    EXPECT_EQ(tag.Track, 7);
    EXPECT_EQ(tag.Date, "2001");
    EXPECT_EQ(tag.Genre, "Rock");
    EXPECT_EQ(tag.Comment, "Nice");
    EXPECT_EQ(tag.Vendor, "vendor");
    EXPECT_DOUBLE_EQ(tag.Duration(), 2.0);
    // 88200 samples at 44100 Hz last 2 seconds, and 1 kbit/s is 125 bytes a second, so size / 2 /
    // 125 is the average rate of the whole file.
    EXPECT_EQ(tag.BitRate(), uint16_t(std::nearbyint(bytes.size() / 2.0 / 125)));
    EXPECT_TRUE(tag.Valid());
}

struct CommentCase {
    const char* name;
    std::vector<std::string> comments;
    const char* title;
    const char* artist;
    const char* comment;
};

class OggComments : public ::testing::TestWithParam<CommentCase> {};

TEST_P(OggComments, Fields) {
    const CommentCase& c = GetParam();
    const TOggVorbis tag = Read(WithComments(c.comments));
    EXPECT_EQ(tag.Title, Q(c.title));
    EXPECT_EQ(tag.Artist, Q(c.artist));
    EXPECT_EQ(tag.Comment, Q(c.comment));
}

// Entry "TITLE=" + 243 letters puts the first byte of "é" at byte 250.
const std::string kCutTitle = std::string(243, 'a');

// The names pin the rules: a repeated name takes its last value, ARTIST beats PERFORMER even when
// it comes later, and only the first "=" splits an entry, so "x=y" stays whole. In CutInsideUtf8
// the title ends before the "é" that is cut in half, and "zz" is lost with it. ARTIST is still
// found, so the next entry is located by the full stored length and not by the part that was kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, OggComments,
    ::testing::Values(
        CommentCase{"LaterNameWins", {"artist=A", "ARTIST=B"}, "", "B", ""},
        CommentCase{"PerformerWhenNoArtist", {"PERFORMER=P", "TITLE=T"}, "T", "P", ""},
        CommentCase{"ArtistBeforePerformer", {"PERFORMER=P", "ARTIST=A"}, "", "A", ""},
        CommentCase{"DescriptionWhenNoComment", {"DESCRIPTION=D"}, "", "", "D"},
        CommentCase{"ValueTrimmed", {"TITLE= \t Song \x01"}, "Song", "", ""},
        CommentCase{"NoEqualsIgnored", {"TITLE", "ARTIST=A"}, "", "A", ""},
        CommentCase{"MixedCaseName", {"TiTlE=x=y"}, "x=y", "", ""},
        CommentCase{"Utf8", {"TITLE=Ünïcødé €", "ARTIST=日本"}, "Ünïcødé €", "日本", ""},
        CommentCase{"FourByteSequence", {"TITLE=a\xF0\x9F\x8E\xB5z"}, "a\xF0\x9F\x8E\xB5z", "", ""},
        CommentCase{"CutInsideUtf8",
                    {"TITLE=" + kCutTitle + "\xC3\xA9zz", "ARTIST=After"},
                    kCutTitle.c_str(),
                    "After",
                    ""}),
    [](const auto& info) { return info.param.name; });

TEST(OggVorbis, EmptyVendorTakesFirstTextWithoutEquals) {
    const TOggVorbis tag =
        Read(OggVorbisFile(VorbisIdentification(), VorbisComments("", {"Plain", "Second"})));
    // The first comment without "=" fills the empty vendor, and the second does not replace it.
    EXPECT_EQ(tag.Vendor, "Plain");
}

TEST(OggVorbis, TrackNumber) {
    // Digits count up to the first other character, so text that starts with a letter or a slash
    // gives 0. The track keeps only 8 bits: 300 - 256 = 44.
    const std::pair<const char*, int> cases[] = {{"7/12", 7}, {"07", 7}, {"A1", 0},
                                                 {"300", 44}, {"", 0},   {"/5", 0}};
    for (const auto& [text, track] : cases) {
        const TOggVorbis tag = Read(WithComments({std::string("TRACKNUMBER=") + text}));
        EXPECT_EQ(tag.Track, track) << text;
    }
}

TEST(OggVorbis, SixChannelsReadButNotValid) {
    // The channel count alone makes Valid false; the fields are filled all the same.
    const TOggVorbis tag =
        Read(OggVorbisFile(VorbisIdentification(6), VorbisComments("v", {"TITLE=T"})));
    EXPECT_EQ(tag.ChannelModeID, 6);
    EXPECT_EQ(tag.Title, "T");
    EXPECT_FALSE(tag.Valid());
}

TEST(OggVorbis, SampleRateKeepsLow16Bits) {
    const TOggVorbis tag =
        Read(OggVorbisFile(VorbisIdentification(2, 96000), VorbisComments("v", {}), 96000));
    // 96000 - 65536 = 30464. The duration is computed from this reduced rate, so 96000 samples
    // give about 3.15 seconds instead of 1.
    EXPECT_EQ(tag.SampleRate, 30464);
    EXPECT_DOUBLE_EQ(tag.Duration(), 96000.0 / 30464);
    EXPECT_TRUE(tag.Valid());
}

TEST(OggVorbis, DurationFromNominalRateWithoutLastGranule) {
    const std::string bytes =
        OggVorbisFile(VorbisIdentification(2, 44100, 1500), VorbisComments("v", {}), 0);
    const TOggVorbis tag = Read(bytes);
    EXPECT_EQ(tag.Samples, 0);
    EXPECT_EQ(tag.BitRateNominal, 2);  // 1.5 rounds to the even 2
    // With no sample count the length comes from the file size and the nominal rate times channels
    // / 2. At 2 kbit/s in stereo that is 250 bytes a second.
    EXPECT_DOUBLE_EQ(tag.Duration(), double(bytes.size()) / 2 / 2 / 125 * 2);
    EXPECT_EQ(tag.BitRate(), 2);  // nominal 2 kbit/s x 2 channels / 2
}

TEST(OggVorbis, LastPageFarFromEndIsNotFound) {
    std::string bytes = WithComments({});
    // Moves the start of the last page more than 12100 bytes from the end, beyond the search.
    bytes += std::string(12100, '\0');
    EXPECT_EQ(Read(bytes).Samples, 0);
}

TEST(OggVorbis, LastPageNearestToEndWins) {
    // This page is 29 bytes long, so with the zeros after it, it starts 12029 bytes from the end,
    // just within reach.
    std::string bytes = WithComments({}) + OggPage("x", 5000, 4);
    bytes += std::string(12000, '\0');
    EXPECT_EQ(Read(bytes).Samples, 5000);
}

// The last page is searched in windows of 251 bytes starting 241 * k + 10
// bytes before the end, k = 1 ... 50, each tested from position 241 down.
TEST(OggVorbis, FindLastGranuleSearchesTheLast12060Bytes) {
    const std::string start =
        OggVorbisFile(VorbisIdentification(), VorbisComments("v", {}), /*granule=*/0);
    // Only the first 14 bytes of a page: signature, version, flags and granule. The explicit
    // length 6 keeps the two zeros, which a plain C string would lose.
    const auto page = [](int64_t granule) {
        return std::string("OggS\0\0", 6) + testing::Le64(uint64_t(granule));
    };
    struct Marker {
        int64_t distance;  // from the end of the file to the "OggS"
        int64_t granule;
    };
    // A match needs 10 bytes: 6 up to the granule and the low 4 of the granule itself. That is why
    // distance 10 works and 9 does not. The far limit is 241 * 50 + 10 = 12060. As only those 4
    // bytes are read, as a signed number, 0x100000005 gives 5 and 0xFFFFFFFF gives -1.
    const struct {
        const char* name;
        std::vector<Marker> markers;
        int32_t samples;
    } cases[] = {
        {"10 bytes before the end", {{10, 7}}, 7},
        {"9 bytes before the end", {{9, 7}}, 0},
        {"12060 bytes before the end", {{12060, 8}}, 8},
        {"12061 bytes before the end", {{12061, 8}}, 0},
        {"nearest to the end in one window", {{200, 1}, {60, 2}}, 2},
        {"nearest to the end across windows", {{3000, 1}, {700, 2}}, 2},
        {"low 32 bits", {{100, 0x100000005}}, 5},
        {"low 32 bits are signed", {{100, 0xFFFFFFFF}}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string tail(13000, '\0');
        for (const Marker& m : c.markers) {
            // A marker near the end is cut to the bytes that fit, so the replacement never
            // lengthens the tail and the distances stay exact.
            const std::string bytes = page(m.granule).substr(0, size_t(m.distance));
            tail.replace(tail.size() - size_t(m.distance), bytes.size(), bytes);
        }
        EXPECT_EQ(Read(start + tail).Samples, c.samples);
    }
}

TEST(OggVorbis, FindLastGranuleInAFileShorterThanAWindow) {
    // The file has 58 + 44 = 102 bytes, so a full window would start before its first byte. The
    // granule sits on the comment page, which is also the last one.
    const std::string bytes =
        OggPage(VorbisIdentification(), 0) + OggPage(VorbisComments("v", {}), 4410);
    ASSERT_LT(bytes.size(), 251u);
    EXPECT_EQ(Read(bytes).Samples, 4410);
}

TEST(OggVorbis, ID3v2SizeWithAndWithoutFooter) {
    const std::string size1024("\0\0\x08\0", 4);
    // The size is 8 * 128 = 1024 plus 10 for the tag header, and flag 16 adds 10 more for the
    // footer. 0xEF sets every bit except that one and must change nothing.
    const struct {
        const char* name;
        uint8_t flags;
        std::string sizeBytes;
        int32_t size;
    } cases[] = {
        {"no footer", 0, size1024, 1034},
        {"footer flag", 16, size1024, 1044},
        {"other flags", 0xEF, size1024, 1034},
        // The size bytes count whole, bit 7 included: 0x81 * 128 + 5 + 10.
        {"bit 7 counts", 0, std::string("\0\0\x81\x05", 4), 16527},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string id3 = std::string("ID3\x03\x00", 5) + char(c.flags) + c.sizeBytes;
        // Pads the tag to exactly the expected size, so the first page is found only if the reader
        // skips that many bytes.
        id3.resize(size_t(c.size), '\0');
        const TOggVorbis tag = Read(id3 + WithComments({"TITLE=T"}));
        EXPECT_EQ(tag.ID3v2Size, c.size);
        EXPECT_EQ(tag.Title, "T");
        // The tag's bytes do not count towards the bit rate.
        EXPECT_EQ(tag.BitRate(), uint16_t(std::nearbyint((tag.FileSize - c.size) / 2.0 / 125)));
    }
}

TEST(OggVorbis, NoCommentHeaderStillReads) {
    const std::string bytes = OggPage(VorbisIdentification(), 0) + OggPage("junk", 44100);
    const TOggVorbis tag = Read(bytes);
    EXPECT_TRUE(tag.Title.isEmpty());
    EXPECT_TRUE(tag.Valid());
}

TEST(OggVorbis, NotVorbisGivesFalseAndReset) {
    // The last two have a packet of the full 30 bytes, so only the wrong letter or the wrong
    // packet type can make them fail.
    const std::string cases[] = {"", "OggS", std::string(300, 'x'),
                                 OggPage("\x01vorbiX" + std::string(23, '\0')),
                                 OggPage("\x02vorbis" + std::string(23, '\0'))};
    for (const auto& bytes : cases) {
        TOggVorbis tag;
        // Set beforehand so that a failed read has something to clear.
        tag.Title = "old";
        EXPECT_FALSE(tag.ReadFromBuffer(QByteArray::fromStdString(bytes)));
        EXPECT_TRUE(tag.Title.isEmpty());
        EXPECT_EQ(tag.FileSize, 0);
    }
}

// The comment header ends the file here, so broken counts and lengths run
// past its end. Such a header is damaged and reads as no comments, while the
// stream parameters are still read.
TEST(OggVorbis, DamagedCommentHeaderReadsAsNoTag) {
    const std::string start = "\x03vorbis" + testing::VorbisEntry("v");
    const std::string title = testing::VorbisEntry("TITLE=T");
    struct Case {
        const char* name;
        std::string header;
        const char* title;
        const char* artist;
        const char* vendor;
    };
    // Damage discards the whole header, including what was already read: "length past end" has an
    // intact TITLE=T and vendor in front of the broken entry, yet both are expected empty. "length
    // one past end" claims 11 bytes for the 10 of "ARTIST=cut".
    const Case cases[] = {
        {"count past end", start + Le32(0x7FFFFFFF) + title, "", "", ""},
        {"length past end", start + Le32(2) + title + Le32(0x7FFFFFF0) + "ARTIST=cut", "", "", ""},
        {"length one past end", start + Le32(2) + title + Le32(11) + "ARTIST=cut", "", "", ""},
        {"negative length", start + Le32(3) + title + Le32(0xFFFFFFFF) + title, "", "", ""},
        {"zero lengths up to the end", start + Le32(0x7FFFFFFF) + title + Le32(0) + Le32(0), "", "",
         ""},
        {"vendor length past end", "\x03vorbis" + Le32(0x7FFFFFFF) + "TITLE=v", "", "", ""},
        {"ends inside count", start + "\x01\x00", "", "", ""},
        // Not damaged: a negative count reads no comments, and a last entry
        // that ends exactly at the end of the file is whole.
        {"negative count", start + Le32(0x80000000) + title, "", "", "v"},
        {"last entry ends at end", start + Le32(2) + title + testing::VorbisEntry("ARTIST=cut"),
         "T", "cut", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TOggVorbis tag = Read(OggPage(VorbisIdentification(), 0) + OggPage(c.header));
        EXPECT_EQ(tag.ChannelModeID, 2);
        EXPECT_EQ(tag.SampleRate, 44100);
        EXPECT_EQ(tag.Title, c.title);
        EXPECT_EQ(tag.Artist, c.artist);
        EXPECT_EQ(tag.Vendor, c.vendor);
    }
}

TEST(OggVorbis, EveryTruncationIsSafe) {
    const std::string bytes = WithComments({"TITLE=Song", "ARTIST=Singer"});
    // Steps of 7 put the cut inside page headers, both header packets and the audio. The return
    // value is not checked, as it depends on the length; the bound holds both for a reset size of
    // 0 and for a completed read.
    for (size_t size = 0; size <= bytes.size(); size += 7) {
        TOggVorbis tag;
        tag.ReadFromBuffer(QByteArray::fromStdString(bytes.substr(0, size)));
        EXPECT_LE(tag.FileSize, int64_t(size));
    }
}

TEST(OggVorbis, Utf8ToWide) {
    // Decoding stops at the first bad sequence and keeps the text before it, so even the valid "z"
    // after one is dropped. F0 9F 8E B5 is U+1F3B5, which needs a surrogate pair, while F7 BF BF
    // BF would be 0x1FFFFF.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc"},
        {"\xC3\xA9", "é"},
        {"\xE2\x82\xAC", "€"},
        {"\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},
        {"a\xC3", "a"},               // input ends inside a sequence
        {"a\xC3\x41z", "a"},          // not a continuation byte
        {"a\xE2\x82", "a"},           // three-byte sequence cut
        {"a\xF7\xBF\xBF\xBFz", "a"},  // beyond U+10FFFF
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TOggVorbis::Utf8ToWide(QByteArray::fromStdString(in)), Q(out)) << in;
}

TEST(OggVorbis, FilesThatCannotBeRead) {
    TOggVorbis tag;
    EXPECT_FALSE(tag.ReadFromFile(Q(testing::WriteBytes("tags_empty.ogg", ""))));
    EXPECT_FALSE(tag.ReadFromFile(Q(testing::FixtureDir())));
    // Written first and then removed, so the path is well formed and only the file is absent.
    const QString gone = Q(testing::WriteBytes("tags_gone.ogg", WithComments({"TITLE=T"})));
    ASSERT_TRUE(QFile::remove(gone));
    EXPECT_FALSE(tag.ReadFromFile(gone));
    EXPECT_TRUE(tag.Title.isEmpty());
}

TEST(OggVorbis, ReadsFileFromDisk) {
    const std::string bytes = WithComments({"TITLE=Disk"});
    TOggVorbis tag;
    ASSERT_TRUE(tag.ReadFromFile(Q(testing::WriteBytes("tags_fixture.ogg", bytes))));
    EXPECT_EQ(tag.Title, "Disk");
    EXPECT_EQ(tag.FileSize, int64_t(bytes.size()));
}

TEST(OggVorbis, RealFileMadeByFfmpeg) {
    // The title has a space and non-ASCII letters, so it is quoted to reach ffmpeg as one
    // argument.
    const std::string path = testing::MakeTone(
        "tags_real.ogg", 3.0, 440, 0.5,
        "-metadata title=" + testing::ShellQuote("Песня Ω") + " -metadata artist=Singer");
    ASSERT_FALSE(path.empty());
    TOggVorbis tag;
    ASSERT_TRUE(tag.ReadFromFile(Q(path)));
    EXPECT_TRUE(tag.Valid());
    EXPECT_EQ(tag.Title, Q("Песня Ω"));
    EXPECT_EQ(tag.Artist, "Singer");
    EXPECT_EQ(tag.ChannelModeID, 2);
    EXPECT_EQ(tag.SampleRate, 44100);
    EXPECT_NEAR(tag.Duration(), 3.0, 0.05);
    // The encoder chooses this text, so only its presence is checked.
    EXPECT_FALSE(tag.Vendor.isEmpty());
}

}  // namespace
}  // namespace tavo::playlist
