// The ini reader's bound: files up to the size limit read whole however many
// sections they have; a larger file reads as empty and is never written over.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ini_file.h"
#include "platform/ini_write_error.h"

namespace tavo::platform {
namespace {

// Sections "[S0]", "[S1]"... each with one key, then "[Last]" with Key=7,
// padded with comment bytes to exactly `bytes`.
QByteArray SectionHeavy(qint64 bytes) {
    const QByteArray tail = "[Last]\nKey=7\n";
    QByteArray ini;
    for (int i = 0; ini.size() + 40 < bytes - tail.size(); ++i)
        ini += "[S" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + "\n";
    ini += ';' + QByteArray(bytes - tail.size() - ini.size() - 2, 'x') + '\n';
    return ini + tail;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(IniBoundTest, FilesOverTheSizeLimitReadAsEmptyAndStayUntouched) {
    struct Case {
        qint64 bytes;
        bool oversized;
    };
    const Case cases[] = {{1000, false},
                          {IniFile::kMaxFileSize, false},
                          {IniFile::kMaxFileSize + 1, true},
                          {IniFile::kMaxFileSize * 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("config.ini");
        const QByteArray content = SectionHeavy(c.bytes);
        ASSERT_EQ(content.size(), c.bytes);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        IniFile ini(path);
        EXPECT_EQ(ini.Oversized(), c.oversized);
        EXPECT_EQ(ini.ReadInteger("Last", "Key", -1), c.oversized ? -1 : 7);
        EXPECT_EQ(ini.ReadInteger("s0", "K", -1), c.oversized ? -1 : 0);
        if (c.oversized) {
            EXPECT_THROW(ini.WriteInteger("Main", "PosX", 1), IniWriteError);
            EXPECT_EQ(ReadAll(path), content);
        } else {
            ini.WriteInteger("Last", "Key", 8);
            EXPECT_EQ(IniFile(path).ReadInteger("Last", "Key", -1), 8);
        }
    }
}

// What a killed save leaves goes at the next start, through a link to the
// file too; other files stay.
TEST(IniBoundTest, SaveLeftoversAreRemovedWithoutASave) {
    QTemporaryDir dir;
    const QString config = dir.filePath("config.ini");
    for (const char* name : {"config.ini", "config.ini.tavo-save-Ab3xYz",
                             "config.ini.tavo-save-long123", "config.ini.keep"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(config, dir.filePath("link.ini")));
    IniFile::RemoveSaveLeftovers(dir.filePath("link.ini"));
    EXPECT_FALSE(QFile::exists(dir.filePath("config.ini.tavo-save-Ab3xYz")));
    for (const char* name : {"config.ini", "config.ini.tavo-save-long123", "config.ini.keep"})
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name;
}

}  // namespace
}  // namespace tavo::platform
