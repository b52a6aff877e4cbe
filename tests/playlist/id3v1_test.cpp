/*
 * Checks the ID3v1 reader against files whose tag bytes are set one by one. A TagCase holds the
 * bytes of a whole file and the results expected from it; one parameterized test writes those
 * bytes to disk, reads them with a fresh TID3v1 and compares its fields. Separate tests cover
 * paths that give no readable file, a reader used again after a good read, and the genre names by
 * index.
 */
#include "playlist/id3v1.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <filesystem>
#include <string>

#include "id3v1_block.h"
#include "support/audio_fixtures.h"

namespace tavo::playlist {
namespace {

using testing::Id3v1Block;
using testing::WriteBytes;

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Some bytes standing in for the audio data in front of the tag.
const std::string kAudio(300, '\xFF');

// `read` is what ReadFromFile returns and `exists` whether a tag was found. They differ for a file
// that is long enough but has no tag: no_tag expects true and false. `version` is 1 for a plain
// tag and 2 for one with a track number; without a tag it is still 1, and the genre is 255.
struct TagCase {
    const char* name;
    std::string bytes;
    bool read;
    bool exists;
    int version;
    QString title;
    QString artist;
    QString album;
    QString year;
    QString comment;
    int track;
    int genre;
};

class Id3v1Cases : public ::testing::TestWithParam<TagCase> {};

TEST_P(Id3v1Cases, ReadsFieldsAsWritten) {
    const TagCase& c = GetParam();
    // The case name is used in the file name and, by the lambda that ends the table, as the test
    // name, so it must be unique and hold only letters, digits and underscores.
    const std::string path = WriteBytes(std::string("id3v1_") + c.name + ".mp3", c.bytes);
    TID3v1 tag;
    EXPECT_EQ(tag.ReadFromFile(QString::fromStdString(path)), c.read);
    EXPECT_EQ(tag.Exists, c.exists);
    EXPECT_EQ(tag.VersionID, c.version);
    EXPECT_EQ(tag.Title, c.title);
    EXPECT_EQ(tag.Artist, c.artist);
    EXPECT_EQ(tag.Album, c.album);
    EXPECT_EQ(tag.Year, c.year);
    EXPECT_EQ(tag.Comment, c.comment);
    EXPECT_EQ(tag.Track, c.track);
    EXPECT_EQ(tag.GenreID, c.genre);
}

const std::string kComment28(28, 'c');
// Fills bytes 97 to 126, so 'd' lands on 125 and 'e' on 126, where a version 2 tag has its marker
// and track. kComment28 stops at 124 and leaves both free.
const std::string kComment30 = std::string(28, 'c') + "de";

// Bytes 125 and 126 decide the version. Zero then 7 gives version 2 with track 7, and a space then
// 'x' gives track 120, the code of that letter; two zeros, two spaces, or 'c' then zero stay
// version 1. In tag_not_at_end the extra byte shifts the last 128 bytes so that they begin with
// "AG", and no tag is found. shorter_than_a_tag has 127 bytes, one too few, so the read itself
// fails.
INSTANTIATE_TEST_SUITE_P(
    Tags, Id3v1Cases,
    ::testing::Values(
        TagCase{"full_v10",
                kAudio + Id3v1Block()
                             .Title("Song")
                             .Artist("Band")
                             .Album("Record")
                             .Year("1999")
                             .Comment(kComment30)
                             .Byte(127, 17)
                             .Bytes(),
                true, true, 1, "Song", "Band", "Record", "1999", QString::fromStdString(kComment30),
                0, 17},
        TagCase{"space_padding",
                kAudio + Id3v1Block()
                             .Title("Song" + std::string(26, ' '))
                             .Artist("Two  Words" + std::string(20, ' '))
                             .Byte(127, 255)
                             .Bytes(),
                true, true, 1, "Song", "Two  Words", "", "", "", 0, 255},
        TagCase{"trailing_control_chars_inner_zero_kept",
                kAudio +
                    Id3v1Block().Title("Song\t\r\n\x01\x1f").Artist(std::string("A\0B", 3)).Bytes(),
                true, true, 1, "Song", QString::fromUtf8("A\0B", 3), "", "", "", 0, 0},
        TagCase{
            "v11_zero_then_track",
            kAudio + Id3v1Block().Title("T").Comment(kComment28).Byte(125, 0).Byte(126, 7).Bytes(),
            true, true, 2, "T", "", "", "", QString::fromStdString(kComment28), 7, 0},
        TagCase{"v11_space_then_letter",
                kAudio + Id3v1Block().Comment(kComment28).Byte(125, ' ').Byte(126, 'x').Bytes(),
                true, true, 2, "", "", "", "", QString::fromStdString(kComment28), 120, 0},
        TagCase{"both_zero_is_v10",
                kAudio + Id3v1Block().Comment("short").Byte(125, 0).Byte(126, 0).Bytes(), true,
                true, 1, "", "", "", "", "short", 0, 0},
        TagCase{"both_space_is_v10",
                kAudio + Id3v1Block().Comment("short").Byte(125, ' ').Byte(126, ' ').Bytes(), true,
                true, 1, "", "", "", "", "short", 0, 0},
        TagCase{"letter_then_zero_is_v10",
                kAudio + Id3v1Block().Comment(std::string(29, 'c')).Byte(126, 0).Bytes(), true,
                true, 1, "", "", "", "", QString(29, u'c'), 0, 0},
        TagCase{"cyrillic_cp1251",
                kAudio + Id3v1Block()
                             .Title("\xCF\xE5\xF1\xED\xFF")       // Песня
                             .Artist("\xC3\xF0\xF3\xEF\xEF\xE0")  // Группа
                             .Bytes(),
                true, true, 1, Q("Песня"), Q("Группа"), "", "", "", 0, 0},
        TagCase{"album_only", kAudio + Id3v1Block().Album("Only Album").Bytes(), true, true, 1, "",
                "", "Only Album", "", "", 0, 0},
        TagCase{"exactly_128_bytes", Id3v1Block().Title("Alone").Bytes(), true, true, 1, "Alone",
                "", "", "", "", 0, 0},
        TagCase{"no_tag", kAudio + Id3v1Block(false).Title("Song").Bytes(), true, false, 1, "", "",
                "", "", "", 0, 255},
        TagCase{"tag_not_at_end", Id3v1Block().Title("Early").Bytes() + " ", true, false, 1, "", "",
                "", "", "", 0, 255},
        TagCase{"shorter_than_a_tag", Id3v1Block().Bytes().substr(0, 127), false, false, 1, "", "",
                "", "", "", 0, 255},
        TagCase{"empty_file", "", false, false, 1, "", "", "", "", "", 0, 255}),
    [](const ::testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

TEST(Id3v1, ReadFromFileFailsOnDirectoryAndMissingFile) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::FixtureDir()) / "id3v1_dir.mp3";
    // Succeeds too when an earlier run has left the directory behind.
    std::filesystem::create_directories(dir);
    TID3v1 tag;
    EXPECT_FALSE(tag.ReadFromFile(QString::fromStdString(dir.string())));
    EXPECT_FALSE(tag.Exists);
    EXPECT_FALSE(tag.ReadFromFile(QString::fromStdString(testing::FixtureDir() + "/gone.mp3")));
    EXPECT_FALSE(tag.Exists);
}

// Both reads use the same object, so the title "Song" and genre 3 would show if the failed read of
// the 5-byte file left them in place. The first read is asserted because the later checks prove
// nothing unless values were loaded.
TEST(Id3v1, FailedReadResetsEarlierResults) {
    const std::string good =
        WriteBytes("id3v1_good.mp3", kAudio + Id3v1Block().Title("Song").Byte(127, 3).Bytes());
    const std::string bad = WriteBytes("id3v1_bad.mp3", "short");
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromFile(QString::fromStdString(good)));
    ASSERT_EQ(tag.Title, "Song");
    EXPECT_FALSE(tag.ReadFromFile(QString::fromStdString(bad)));
    EXPECT_FALSE(tag.Exists);
    EXPECT_EQ(tag.Title, "");
    EXPECT_EQ(tag.GenreID, 255);
}

TEST(Id3v1, GenreTableHasAllNamesWithTheKeptSpellings) {
    // An initializer list shorter than its array leaves null pointers at the end, which this loop
    // would find.
    for (const char* name : GenreName)
        ASSERT_NE(name, nullptr);
    EXPECT_STREQ(GenreName[0], "Blues");
    EXPECT_STREQ(GenreName[17], "Rock");
    EXPECT_STREQ(GenreName[79], "Hard Rock");
    // This spelling and "Trash Metal" below are compared as they stand, so correcting them in the
    // table fails the test.
    EXPECT_STREQ(GenreName[92], "Progessive Rock");
    EXPECT_STREQ(GenreName[125], "Dance Hall");
    EXPECT_STREQ(GenreName[144], "Trash Metal");
    EXPECT_STREQ(GenreName[147], "Synthpop");
}

}  // namespace
}  // namespace tavo::playlist
