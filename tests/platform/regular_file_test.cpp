// A FIFO, a folder or a device in the place of a file the player reads
// (config.ini, skin.ini, a skin bitmap, a tag) counts as unreadable at once:
// neither a reader that waits for a writer nor one that never ends.
#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ini_file.h"

namespace tavo::platform {
namespace {

struct PlaceCase {
    const char* name;
    // Makes something at `path`; false when the system does not allow it.
    bool (*make)(const QString& path, const QString& folder);
};

bool MakeFifo(const QString& path, const QString&) {
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}
bool MakeFolder(const QString& path, const QString&) {
    return QDir().mkdir(path);
}
bool MakeLinkToZeros(const QString& path, const QString&) {
    return QFile::link(QStringLiteral("/dev/zero"), path);
}
bool MakeLinkToFifo(const QString& path, const QString& folder) {
    const QString fifo = folder + QStringLiteral("/fifo");
    return MakeFifo(fifo, folder) && QFile::link(fifo, path);
}

class NotARegularFileTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(NotARegularFileTest, ReadsAsMissingAtOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    ASSERT_TRUE(GetParam().make(path, dir.path()));

    QFile file(path);
    EXPECT_FALSE(OpenRegularFile(file));
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(ReadRegularFile(path).has_value());
    for (IniFile::Text text : {IniFile::Text::Utf8, IniFile::Text::Utf8OrWindows1251}) {
        EXPECT_EQ(IniFile(path, text).ReadInteger("Main", "PosX", 7), 7);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, NotARegularFileTest,
                         ::testing::Values(PlaceCase{"Fifo", &MakeFifo},
                                           PlaceCase{"Folder", &MakeFolder},
                                           PlaceCase{"LinkToDevZero", &MakeLinkToZeros},
                                           PlaceCase{"LinkToFifo", &MakeLinkToFifo}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFileTest, FilesAndLinksToFilesRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("[Main]\nPosX=5\n");
    }
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(path, link));
    for (const QString& name : {path, link}) {
        EXPECT_EQ(ReadRegularFile(name), QByteArray("[Main]\nPosX=5\n"));
        QFile file(name);
        ASSERT_TRUE(OpenRegularFile(file));
        EXPECT_EQ(file.size(), 14);
        EXPECT_TRUE(file.seek(7));
        EXPECT_EQ(file.readAll(), QByteArray("PosX=5\n"));
    }
    EXPECT_FALSE(ReadRegularFile(dir.filePath(QStringLiteral("missing.ini"))).has_value());
}

}  // namespace
}  // namespace tavo::platform
