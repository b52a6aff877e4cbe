// The real player against hostile settings and hand-offs.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "player_process.h"
#include "support/audio_fixtures.h"

namespace tavo::testing {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A second start whose standard error is kept.
struct Said {
    int exitCode = -1;
    QByteArray standardError;
};

Said RunAndListen(const PlayerFolder& folder, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(folder.Environment(false));
    process.start(folder.Binary(), arguments);
    Said said;
    if (!process.waitForFinished(kGuardMs)) {
        process.kill();
        process.waitForFinished(5000);
        return said;
    }
    said.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    said.standardError = process.readAllStandardError();
    return said;
}

class HostilePlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(folder_.Binary())) << "no player binary in TAVO_BUILD_DIR";
    }
    PlayerFolder folder_;
};

// Sizes far past the screen start the player as the screen allows.
TEST_F(HostilePlayerTest, HugePlaylistSizesInTheSettingsStartAndCloseCleanly) {
    for (const char* size : {"32767", "23170", "2147483647"}) {
        SCOPED_TRACE(size);
        WriteFile(folder_.Config(), ReadAll(folder_.Config()) + "\n[PlayList]\nWidth=" + size +
                                        "\nHeight=" + size + "\n");
        RunningPlayer player;
        ASSERT_TRUE(player.Start(folder_, {}));
        EXPECT_TRUE(player.IsRunning());
        EXPECT_TRUE(player.Terminate());
    }
}

// A save killed part way left its temporary; the next start removes it.
TEST_F(HostilePlayerTest, AStartRemovesTheTemporaryOfAKilledSave) {
    const QString leftover = folder_.Config() + ".tavo-save-Xy12Z9";
    WriteFile(leftover, "[Main]\nPosX=1\n");
    RunningPlayer player;
    ASSERT_TRUE(player.Start(folder_, {}));
    // The splash may paint before the settings are read.
    EXPECT_TRUE(WaitUntil([&] { return !QFile::exists(leftover); }));
    EXPECT_TRUE(player.Terminate());
}

// A hand-off too long for one frame says so instead of blaming the player.
TEST_F(HostilePlayerTest, AHandOffPastTheFrameLimitSaysWhy) {
    RunningPlayer player;
    ASSERT_TRUE(player.Start(folder_, {}));
    const QString longPath = '/' + QString(70 * 1024, 'a') + ".mp3";
    const Said said = RunAndListen(folder_, {longPath});
    EXPECT_EQ(said.exitCode, 1);
    EXPECT_TRUE(said.standardError.contains("a hand-off carries at most 65536 bytes"))
        << said.standardError.toStdString();
    EXPECT_TRUE(player.IsRunning());
    EXPECT_EQ(RunSecondStart(folder_, {}).exitCode, 0);
}

// A copy of a short tone whose length grows to 4 GB of zeros: a real head,
// nothing to hear after it.
QString SparseCopy(const std::string& tone, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(QString::fromStdString(tone), to))
        return {};
    QFile file(to);
    return file.resize(qint64(4) << 30) ? to : QString();
}

// Playing such a file, and having another handed over, leave the player
// answering second starts and playing on.
TEST_F(HostilePlayerTest, SparseFilesPlayedAndHandedOverLeaveThePlayerAnswering) {
    const QString mp3 =
        SparseCopy(MakeTone("hostile_sparse_head.mp3", 1.0), folder_.AppDir() + "sparse.mp3");
    const QString wav =
        SparseCopy(MakeTone("hostile_sparse_head.wav", 1.0), folder_.AppDir() + "sparse.wav");
    ASSERT_FALSE(mp3.isEmpty());
    ASSERT_FALSE(wav.isEmpty());
    RunningPlayer player;
    ASSERT_TRUE(player.Start(folder_, {mp3}));
    EXPECT_EQ(RunSecondStart(folder_, {}).exitCode, 0) << "no answer while the sparse file plays";
    EXPECT_EQ(RunSecondStart(folder_, {wav}).exitCode, 0);
    EXPECT_EQ(RunSecondStart(folder_, {}).exitCode, 0) << "no answer after the sparse hand-off";
    EXPECT_TRUE(player.IsRunning());
    EXPECT_TRUE(player.Terminate());
}

// A config.ini over the reader's limit: the player starts on defaults and
// leaves the file as it was.
TEST_F(HostilePlayerTest, AnOversizedConfigIsNeitherReadNorOverwritten) {
    QByteArray content = ReadAll(folder_.Config());
    for (int i = 0; content.size() <= 2 * 1024 * 1024; ++i)
        content += "[S" + QByteArray::number(i) + "]\n";
    WriteFile(folder_.Config(), content);
    RunningPlayer player;
    ASSERT_TRUE(player.Start(folder_, {}));
    EXPECT_TRUE(player.Terminate());
    EXPECT_EQ(ReadAll(folder_.Config()), content);
}

}  // namespace
}  // namespace tavo::testing

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
