// The shell archive reader against archives written here: names, counts,
// equal names, damaged data of every kind, and the archive the build makes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "shell_archive_writer.h"
#include "startup/read_shell_entry.h"
#include "startup/shell_archive.h"

namespace tavo::startup {
namespace {

using shellgen::Deflate;
using shellgen::Int32Bytes;
using shellgen::ShellEntry;
using shellgen::WriteShellArchive;

// An absent name comes back as nullopt and damage as a ShellArchiveError, so tests can tell the
// two apart.
std::optional<QByteArray> Read(const QByteArray& archive, const char* name) {
    return ReadShellArchiveEntry(archive, QByteArray(name));
}

// One entry written by hand: the name, the size field and the zlib stream.
QByteArray RawEntry(const QByteArray& name, qint32 size, const QByteArray& stream) {
    // The size is passed separately from the stream so that a test can make them disagree. The
    // entry count is not included; callers put it in front.
    return Int32Bytes(qint32(name.size())) + name + Int32Bytes(size) + stream;
}

TEST(ShellArchive, FindsEntriesByExactNameAfterInflatingTheOnesBefore) {
    // The wanted entries stand at different depths, and two names differ in case alone, so a
    // comparison that ignores case would return the wrong content.
    const QByteArray archive = WriteShellArchive({{"Splash.bmp", "capital"},
                                                  {"splash.bmp", QByteArray(5000, 's')},
                                                  {"hint.bmp", "the hint"}});
    EXPECT_EQ(Read(archive, "splash.bmp"), QByteArray(5000, 's'));
    EXPECT_EQ(Read(archive, "Splash.bmp"), QByteArray("capital"));
    EXPECT_EQ(Read(archive, "hint.bmp"), QByteArray("the hint"));
    EXPECT_EQ(Read(archive, "SPLASH.BMP"), std::nullopt);
    // A name that is merely the beginning of an entry's name must not match either.
    EXPECT_EQ(Read(archive, "splash"), std::nullopt);
}

TEST(ShellArchive, OfTwoEqualNamesTheLaterWins) {
    // An unrelated entry stands between the two, so the reader cannot stop at the first match and
    // has to go on to the end of the archive.
    const QByteArray archive =
        WriteShellArchive({{"hint.bmp", "first"}, {"other", "x"}, {"hint.bmp", "second"}});
    EXPECT_EQ(Read(archive, "hint.bmp"), QByteArray("second"));
}

TEST(ShellArchive, CountOfZeroOrLessHoldsNoEntries) {
    // A sound entry follows the count, so finding nothing is due to the count and not to missing
    // data.
    const QByteArray entry = RawEntry("hint.bmp", 3, Deflate("abc"));
    for (const qint32 count : {0, -1, INT32_MIN}) {
        EXPECT_EQ(Read(Int32Bytes(count) + entry, "hint.bmp"), std::nullopt) << count;
    }
}

TEST(ShellArchive, DamagedArchivesRaiseAClearError) {
    // The content is 7 bytes long, which makes the sizes 8 and 6 in the table wrong by exactly
    // one.
    const QByteArray good = Deflate("picture");
    QByteArray badStream = good;
    // A zlib stream opens with a two-byte header, so index 4 lies in the deflate data behind it.
    badStream[4] = char(badStream[4] ^ 0x55);
    QByteArray badChecksum = good;
    // The stream ends with its checksum. Changing one bit of the last byte leaves the data
    // inflatable but the checksum wrong.
    badChecksum[badChecksum.size() - 1] = char(badChecksum[badChecksum.size() - 1] ^ 1);
    const QByteArray one = Int32Bytes(1);
    // The rows go through the layout in order: the count, the name length, the size field, then
    // the stream. The huge count and the two gigabyte claim must fail on the data that is really
    // there.
    const struct {
        const char* what;
        QByteArray archive;
    } cases[] = {
        {"empty", {}},
        {"three bytes", "\x01\x00\x00"},
        {"count without entries", one},
        {"count of a billion", Int32Bytes(1'000'000'000) + RawEntry("a", 7, good)},
        {"name past the end", one + Int32Bytes(100) + "short"},
        {"negative name length", one + Int32Bytes(-4) + "name" + Int32Bytes(7) + good},
        {"no size", one + Int32Bytes(1) + "a"},
        {"size zero", one + RawEntry("a", 0, Deflate(""))},
        {"negative size", one + RawEntry("a", -7, good)},
        {"size one too large", one + RawEntry("a", 8, good)},
        {"size one too small", one + RawEntry("a", 6, good)},
        {"stream cut short", one + RawEntry("a", 7, good.left(good.size() - 3))},
        {"no stream", one + RawEntry("a", 7, {})},
        {"bad deflate data", one + RawEntry("a", 7, badStream)},
        {"bad checksum", one + RawEntry("a", 7, badChecksum)},
        {"not zlib", one + RawEntry("a", 7, "plain text, not compressed")},
        {"claims two gigabytes", one + RawEntry("a", INT32_MAX, good)},
        // A megabyte of zeros behind a size of 1000: never written out whole.
        {"inflates past its size", one + RawEntry("a", 1000, Deflate(QByteArray(1 << 20, 0)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Damage has to be raised for a name that is not in the archive too; answering that it was
        // not found would hide it.
        for (const char* name : {"a", "other"}) {
            try {
                Read(c.archive, name);
                // This failure does not end the test, so the remaining names and rows still run.
                // An exception of another type is not caught here and fails the test.
                ADD_FAILURE() << "no error for " << name;
            } catch (const ShellArchiveError& error) {
                EXPECT_NE(std::string(error.what()).find("damaged"), std::string::npos)
                    << error.what();
            }
        }
    }
}

TEST(ShellArchive, EntriesMayNotInflateToMoreThanTheCapTogether) {
    const qint64 piece = ShellArchiveLimits::kMaxEntryBytes;
    // The entries share one name, and since the last match wins, the reader has to inflate every
    // one of them, which adds up their sizes.
    const QByteArray entry = RawEntry("zeros", qint32(piece), Deflate(QByteArray(piece, 0)));
    // Whole-number division gives the largest count within the total. If the total were four times
    // the entry limit, four entries would pass and the fifth would go over it.
    const int fitting = int(ShellArchiveLimits::kMaxTotalBytes / piece);
    const auto archive = [&](int count) { return Int32Bytes(count) + entry.repeated(count); };
    EXPECT_EQ(Read(archive(fitting), "zeros")->size(), piece);
    EXPECT_THROW(Read(archive(fitting + 1), "zeros"), ShellArchiveError);
}

QImage Picture(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Writes the picture through a QBuffer into memory. The buffer has to be open before save, and it
// is declared after the bytes it refers to, so it is destroyed before them.
QByteArray Bmp(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class ShellArchiveFile : public ::testing::Test {
  protected:
    // Uses EXPECT_TRUE because an ASSERT macro cannot be used in a function that returns a value.
    QString Write(const QByteArray& archive) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(archive);
        return path;
    }
    QTemporaryDir dir;
    // Declared after dir because its initial value is made from it. The file does not exist until
    // Write is called.
    QString path = dir.filePath("TavoShell.dpi");
};

TEST_F(ShellArchiveFile, LoadsABitmapEntryAndLeavesTheBitmapAloneWithoutOne) {
    Write(WriteShellArchive(
        {{"splash.bmp", Bmp(Picture({300, 200}, Qt::blue))}, {"notes.txt", "not a picture"}}));
    // A small red picture marks the untouched state, so any change made while looking for an
    // absent entry would show.
    QImage bitmap = Picture({2, 2}, Qt::red);
    ReadShellEntry(path, "hint.bmp", bitmap);
    EXPECT_EQ(bitmap, Picture({2, 2}, Qt::red));
    ReadShellEntry(path, "splash.bmp", bitmap);
    EXPECT_EQ(bitmap.size(), QSize(300, 200));
    EXPECT_EQ(bitmap.pixel(150, 100), QColor(Qt::blue).rgb());
    // The entry is there but cannot be read as a picture, which is an error, unlike an absent
    // entry.
    EXPECT_THROW(ReadShellEntry(path, "notes.txt", bitmap), ShellArchiveError);
}

TEST_F(ShellArchiveFile, MissingOrNonRegularFilesAreUnreadable) {
    QImage bitmap;
    EXPECT_THROW(ReadShellEntry(path, "splash.bmp", bitmap), ShellArchiveError);
    // A plain open of a named pipe for reading waits until something opens it for writing, so a
    // reader that does not turn it away would hang this test.
    ASSERT_EQ(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    EXPECT_THROW(ReadShellEntry(path, "splash.bmp", bitmap), ShellArchiveError);
    EXPECT_THROW(ReadShellEntry(dir.path(), "splash.bmp", bitmap), ShellArchiveError);
}

// Reads the archive from the build folder, so it ties the pictures' names and sizes to what the
// build makes.
TEST(BundledShellArchive, HoldsTheThreePictures) {
    const QString archive = qEnvironmentVariable("TAVO_BUILD_DIR") + "/TavoShell.dpi";
    const struct {
        const char* name;
        QSize size;
    } pictures[] = {{"splash.bmp", {320, 180}}, {"hint.bmp", {128, 24}}, {"about.bmp", {401, 300}}};
    for (const auto& p : pictures) {
        QImage bitmap;
        ReadShellEntry(archive, p.name, bitmap);
        EXPECT_EQ(bitmap.size(), p.size) << p.name;
    }
}

}  // namespace
}  // namespace tavo::startup
