// The shell link reader against link files written byte by byte.

#include "platform/shell_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "support/shell_link_writer.h"

namespace tavo::platform {
namespace {

using testing::ShellLinkBytes;
using testing::ShellLinkSpec;

QByteArray Bytes(const std::string& bytes) {
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

struct TargetCase {
    const char* name;
    ShellLinkSpec link;
    QString target;
};

class ShellLinkTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ShellLinkTargetTest, ReadsTheTargetPath) {
    EXPECT_EQ(ShellLinkTarget(Bytes(ShellLinkBytes(GetParam().link))), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Links, ShellLinkTargetTest,
    ::testing::Values(
        TargetCase{"LocalPath", ShellLinkSpec().Local("/music/Song.MP3"), "/music/Song.MP3"},
        TargetCase{"WindowsPathKeepsItsCase", ShellLinkSpec().Local("D:\\Audio\\Track.OGG"),
                   "D:\\Audio\\Track.OGG"},
        TargetCase{"NoItemIdList", ShellLinkSpec().NoIdList().Local("/a.mp3"), "/a.mp3"},
        TargetCase{"SuffixAppended", ShellLinkSpec().Local("C:\\").Suffix("x.mp3"), "C:\\x.mp3"},
        TargetCase{"Cp1251Path", ShellLinkSpec().Local("C:\\\xCF\xE5\xF1\xED\xFF.mp3"),
                   QString::fromUtf8("C:\\Песня.mp3")},
        TargetCase{"Utf8Path",
                   ShellLinkSpec().Local("/music/\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F.mp3"),
                   QString::fromUtf8("/music/Песня.mp3")},
        TargetCase{"UnicodePathPreferred",
                   ShellLinkSpec().Local("/music/?????.ogg").LocalUnicode(u"/music/Песня.ogg"),
                   QString::fromUtf8("/music/Песня.ogg")},
        TargetCase{"NetworkShare",
                   ShellLinkSpec().Suffix("Music\\a.wma").Share("\\\\server\\share"),
                   "\\\\server\\share\\Music\\a.wma"},
        TargetCase{"LocalPathBeforeShare",
                   ShellLinkSpec().Local("/mnt/a.wma").Share("\\\\server\\share"), "/mnt/a.wma"},
        TargetCase{"NoLinkInfo", ShellLinkSpec().NoLinkInfo(), ""},
        TargetCase{"LinkInfoForcedOff", ShellLinkSpec().ForceNoLinkInfo().Local("/a.mp3"), ""},
        TargetCase{"LinkInfoWithoutPath", ShellLinkSpec(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every prefix of a link is read from a buffer whose bytes go on with the rest
// of the link: a read past the prefix would find the whole target.
TEST(ShellLinkTarget, TruncatedLinksReadNothingPastTheirEnd) {
    const std::string full = ShellLinkBytes(ShellLinkSpec().Local("/music/song.mp3"));
    const size_t targetEnd = full.find("/music/song.mp3") + std::string("/music/song.mp3").size();
    for (size_t length = 0; length < full.size(); ++length) {
        const QByteArray prefix = QByteArray::fromRawData(full.data(), qsizetype(length));
        const QString target = ShellLinkTarget(prefix);
        if (length < targetEnd + 2)  // the link info ends with two terminators
            ASSERT_EQ(target, QString()) << length;
        else
            ASSERT_EQ(target, "/music/song.mp3") << length;
    }
}

TEST(ShellLinkTarget, UnterminatedStringsAndWildOffsetsGiveNothing) {
    // The link info's size cuts its last string short; the bytes after it
    // (the rest of the buffer) must not complete it.
    std::string link = ShellLinkBytes(ShellLinkSpec().Local("/music/song.mp3"));
    const size_t info = 0x4C + 2 + 10;
    const size_t pathAt = link.find("/music/song.mp3");
    std::string cut = link;
    const uint32_t shortSize = uint32_t(pathAt - info + 5);
    for (int i = 0; i < 4; ++i)
        cut[info + i] = char((shortSize >> (8 * i)) & 0xFF);
    EXPECT_EQ(ShellLinkTarget(Bytes(cut)), "");

    // Offsets of the local path pointing past the link info, far away, or
    // to its very last byte.
    for (uint32_t offset : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000u, shortSize - 1}) {
        std::string wild = cut;
        for (int i = 0; i < 4; ++i)
            wild[info + 0x10 + i] = char((offset >> (8 * i)) & 0xFF);
        EXPECT_EQ(ShellLinkTarget(Bytes(wild)), "") << offset;
    }

    // An item id list that claims to run past the file.
    std::string longList = link;
    longList[0x4C] = '\xFF';
    longList[0x4C + 1] = '\xFF';
    EXPECT_EQ(ShellLinkTarget(Bytes(longList)), "");
}

TEST(ShellLinkTarget, GarbageGivesNothing) {
    std::string noise(4096, '\0');
    uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    EXPECT_EQ(ShellLinkTarget(Bytes(noise)), "");
    // A valid header followed by noise.
    std::string headed = ShellLinkBytes(ShellLinkSpec().NoIdList().Local("/x.mp3")).substr(0, 0x4C);
    EXPECT_EQ(ShellLinkTarget(Bytes(headed + noise)), "");
    EXPECT_EQ(ShellLinkTarget(QByteArray()), "");
    EXPECT_EQ(ShellLinkTarget(QByteArray("L\0\0\0", 4)), "");
}

TEST(ResolveShortcut, ReadsOnlyRegularFilesOfBoundedSize) {
    QTemporaryDir dir;
    const QString link = dir.filePath("Song.lnk");
    {
        QFile file(link);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes(ShellLinkBytes(ShellLinkSpec().Local("/music/Song.MP3"))));
    }
    EXPECT_EQ(ResolveShortcut(link), "/music/Song.MP3");
    EXPECT_EQ(ResolveShortcut(dir.filePath("missing.lnk")), "");
    EXPECT_EQ(ResolveShortcut(dir.path()), "");

    const QString fifo = dir.filePath("fifo.lnk");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(ResolveShortcut(fifo), "");  // returns without waiting for a writer

    const QString huge = dir.filePath("huge.lnk");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes(ShellLinkBytes(ShellLinkSpec().Local("/music/Song.MP3"))));
        file.write(QByteArray(kMaxShellLinkBytes, '\0'));
    }
    EXPECT_EQ(ResolveShortcut(huge), "");
}

}  // namespace
}  // namespace tavo::platform
