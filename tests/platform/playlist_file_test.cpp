// Playlist files read from and written to a temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/code_page.h"
#include "platform/playlist_file.h"

namespace tavo::platform {
namespace {

// Each test gets a new fixture and so a new folder, which is removed with its contents when the
// fixture goes; files left by one test are not seen by the next.
class PlaylistFiles : public ::testing::Test {
  protected:
    // A fatal failure in here keeps the test body from running, so no test works on a folder that
    // could not be created.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Must come before the loop, because opening sub/b.mp3 for writing does not create its
        // parent folder.
        QDir(dir_.path()).mkpath(QStringLiteral("sub"));
        for (const char* name : {"a.mp3", "sub/b.mp3", "Песня.mp3", "c d.ogg"})
            Write(QString::fromUtf8(name), "x");
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // A failed ASSERT_TRUE returns from this helper only and the calling test goes on. WriteOnly
    // empties a file that already exists, and the bytes reach the disk when `file` is destroyed on
    // return.
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The result of ReadPlaylistFile is dropped: the tests judge a read by the entries, errors and
    // skip counts it leaves in `read`.
    PlaylistRead Read(const QString& name) const {
        PlaylistRead read;
        ReadPlaylistFile(Path(name), read);
        return read;
    }
    QTemporaryDir dir_;
};

// The defaults are what an entry without EXTINF data reads as. In the EXTINF row, `#EXTINF:-1,`
// before sub/b.mp3 also gives an empty title and -1 seconds.
PlaylistEntry E(const QString& path, const QString& title = {}, int64_t seconds = -1) {
    return PlaylistEntry{path, title, seconds};
}

struct Case {
    const char* what;
    const char* fileName;
    QByteArray text;                      // "$DIR" stands for the folder
    std::vector<PlaylistEntry> expected;  // paths relative to the folder
    int skippedNonLocal = 0;
};

TEST_F(PlaylistFiles, ReadsEachFormOfEntry) {
    // These bytes start with CF E5, which cannot be UTF-8 because E5 is no continuation byte, so
    // the row passes only if the reader falls back to Windows-1251.
    const QByteArray cyrillicCp1251 = EncodeCp1251(QStringLiteral("Песня.mp3"));
    // The Windows drive row drops leading folders: `C:\Music\Old\sub\b.mp3` is expected as
    // sub/b.mp3 beside the playlist. In the PLS row File1 comes first although it is written last,
    // and File3 is the one non-local skip.
    const Case cases[] = {
        {"relative", "l.m3u", "a.mp3\nsub/b.mp3\n", {E("a.mp3"), E("sub/b.mp3")}},
        {"absolute", "l.m3u", "$DIR/sub/b.mp3\n", {E("sub/b.mp3")}},
        {"file URI",
         "l.m3u8",
         "file://$DIR/%D0%9F%D0%B5%D1%81%D0%BD%D1%8F.mp3\nfile://$DIR/c%20d.ogg\n",
         {E("Песня.mp3"), E("c d.ogg")}},
        {"EXTINF",
         "l.m3u",
         "#EXTM3U\n#EXTINF:125,Band - Song\na.mp3\n#EXTINF:-1,\nsub/b.mp3\n",
         {E("a.mp3", "Band - Song", 125), E("sub/b.mp3")}},
        {"CRLF and blank lines",
         "l.m3u",
         "#EXTM3U\r\n\r\na.mp3\r\nsub/b.mp3\r\n",
         {E("a.mp3"), E("sub/b.mp3")}},
        {"BOM",
         "l.m3u8",
         "\xEF\xBB\xBF"
         "a.mp3\n",
         {E("a.mp3")}},
        {"Windows relative", "l.m3u", "sub\\b.mp3\n", {E("sub/b.mp3")}},
        {"Windows drive",
         "l.m3u",
         "C:\\Music\\Old\\sub\\b.mp3\nD:\\a.mp3\n",
         {E("sub/b.mp3"), E("a.mp3")}},
        {"Cyrillic UTF-8 in m3u", "l.m3u", "Песня.mp3\n", {E("Песня.mp3")}},
        {"Cyrillic Windows-1251 in m3u", "l.m3u", cyrillicCp1251 + "\n", {E("Песня.mp3")}},
        {"Cyrillic UTF-8 in m3u8",
         "l.m3u8",
         "#EXTINF:3,Группа\nПесня.mp3\n",
         {E("Песня.mp3", "Группа", 3)}},
        {"missing entry kept", "l.m3u", "gone.mp3\na.mp3\n", {E("gone.mp3"), E("a.mp3")}},
        {"not local",
         "l.m3u",
         "http://radio/x.mp3\nhttps://y\na.mp3\nsmb://h/z.mp3\n",
         {E("a.mp3")},
         3},
        {"PLS in number order",
         "l.pls",
         "[playlist]\nFile2=sub/b.mp3\nTitle2=Two\nLength2=61\nFile1=a.mp3\n"
         "File3=http://x/y\nNumberOfEntries=3\nVersion=2\n",
         {E("a.mp3"), E("sub/b.mp3", "Two", 61)},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray text = c.text;
        text.replace("$DIR", QFile::encodeName(dir_.path()));
        Write(QString::fromUtf8(c.fileName), text);
        const PlaylistRead read = Read(QString::fromUtf8(c.fileName));
        std::vector<PlaylistEntry> expected = c.expected;
        // The reader returns full paths, even for gone.mp3, which does not exist.
        for (PlaylistEntry& entry : expected)
            entry.path = Path(entry.path);
        EXPECT_EQ(read.entries, expected);
        EXPECT_EQ(read.skippedNonLocal, c.skippedNonLocal);
        // A missing song or a skipped URL is not an error; only the count or the entry shows it.
        EXPECT_TRUE(read.errors.isEmpty()) << read.errors.join(u'\n').toStdString();
    }
}

TEST_F(PlaylistFiles, NestedPlaylistsReadInPlaceAndLoopsStop) {
    Write("inner.m3u8", "sub/b.mp3\nouter.m3u\n");
    // The expected order follows the reading: a.mp3, then sub/b.mp3 from inner at the place where
    // inner is named, then c d.ogg after the loops are passed over.
    Write("outer.m3u", "a.mp3\ninner.m3u8\nouter.m3u\nc d.ogg\n");
    const PlaylistRead read = Read("outer.m3u");
    const std::vector<PlaylistEntry> expected{E(Path("a.mp3")), E(Path("sub/b.mp3")),
                                              E(Path("c d.ogg"))};
    EXPECT_EQ(read.entries, expected);
    // outer names itself once directly and once through inner.
    EXPECT_EQ(read.skippedPlaylists, 2);
}

TEST_F(PlaylistFiles, HostileFilesGiveAnErrorAndNoEntries) {
    {
        QFile big(Path("big.m3u"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Sets the length without writing 100 MiB of data, so the test stays quick.
        ASSERT_TRUE(big.resize(100ll * 1024 * 1024));
    }
    // Nobody opens the FIFO for writing, so a plain blocking open for reading would hang the test
    // here.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("fifo.m3u")).constData(), 0600), 0);
    Write("junk.pls", QByteArray("[playlist]\nFile1=a.mp3\n\0\x01\x02\xff", 30));
    for (const char* name : {"big.m3u", "fifo.m3u", "junk.pls", "absent.m3u"}) {
        SCOPED_TRACE(name);
        const PlaylistRead read = Read(QString::fromLatin1(name));
        EXPECT_TRUE(read.entries.empty());
        // Fatal, because the next line indexes the first error.
        ASSERT_EQ(read.errors.size(), 1);
        EXPECT_TRUE(read.errors[0].startsWith(Path(QString::fromLatin1(name))));
    }
}

TEST_F(PlaylistFiles, WrittenListReadsBackEqual) {
    QTemporaryDir elsewhere;
    QFile outside(elsewhere.filePath("far.wav"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    // The last three paths would be misread if written bare: as a comment, as a URL and as two
    // lines. The file in `elsewhere` covers a path that cannot be written relative to the
    // playlist's folder by name alone.
    const std::vector<PlaylistEntry> list{
        E(Path("a.mp3"), "Band - Song", 125),
        E(Path("sub/b.mp3"), "", -1),
        E(Path("Песня.mp3"), "Группа - Песня", 3725),
        E(outside.fileName(), "far", 1),
        E(Path("#hash.mp3"), "line\nbreak", 2),
        E(Path("http:odd.mp3"), "odd", 2),
        E(Path("new\nline.mp3"), "nl", 2),
    };
    ASSERT_TRUE(WriteM3u8(Path("saved.m3u8"), list));
    QFile saved(Path("saved.m3u8"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.startsWith("#EXTM3U\n#EXTINF:125,Band - Song\na.mp3\n")) << text.constData();
    EXPECT_TRUE(text.contains("\nsub/b.mp3\n"));
    EXPECT_TRUE(text.contains(QFile::encodeName(outside.fileName())));

    const PlaylistRead read = Read("saved.m3u8");
    std::vector<PlaylistEntry> expected = list;
    // Entry 4 is the `#hash.mp3` one. A title shares its line with EXTINF, so its line break comes
    // back as a space, while the line break in the last path must survive.
    expected[4].title = "line break";
    EXPECT_EQ(read.entries, expected);
}

TEST(PlaylistFileNames, PlaylistExtensionsInAnyCase) {
    for (const char* name : {"a.m3u", "a.M3U8", "/x/a.Pls"})
        EXPECT_TRUE(IsPlaylistFile(QString::fromLatin1(name))) << name;
    // Only the last extension counts, so a.m3u.mp3 is a song, and a bare `m3u` has no extension at
    // all.
    for (const char* name : {"a.mp3", "a.m3u.mp3", "m3u", "a.m3"})
        EXPECT_FALSE(IsPlaylistFile(QString::fromLatin1(name))) << name;
}

}  // namespace
}  // namespace tavo::platform
