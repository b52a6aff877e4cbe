// The real player binary, started twice as two processes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "player_process.h"
#include "support/audio_fixtures.h"
#include "tone_analysis.h"

namespace tavo::testing {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Tone(const std::string& name, double freq, double seconds = 4) {
    return QString::fromStdString(MakeTone(name, seconds, freq, 0.5, "-ac 2 -ar 44100"));
}

class PlayerProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(folder_.Binary())) << "no player binary in TAVO_BUILD_DIR";
    }
    std::vector<float> Recorded() const { return LeftChannel(ReadAll(folder_.Recording())); }
    // True once the recording holds a window in which every tone reaches `minimum`.
    bool Hears(const std::vector<double>& freqs, double minimum, int limitMs = kGuardMs) const {
        return WaitUntil([&] { return !WindowsWith(Recorded(), freqs, minimum).empty(); }, limitMs);
    }
    PlayerFolder folder_;
};

TEST_F(PlayerProcessTest, PlaysItsFirstArgument) {
    const QString tone = Tone("e2e_440.wav", 440);
    RunningPlayer player;
    ASSERT_TRUE(player.Start(folder_, {tone}));
    EXPECT_TRUE(Hears({440}, 0.2)) << "peak " << Peak(Recorded());
    const auto samples = Recorded();
    EXPECT_TRUE(WindowsWith(samples, {660}, 0.05).empty());
}

TEST_F(PlayerProcessTest, PlaysALaterFormatInAnyLetterCase) {
    const QString tone = Tone("e2e_440.FLAC", 440);
    RunningPlayer player;
    ASSERT_TRUE(player.Start(folder_, {tone}));
    EXPECT_TRUE(Hears({440}, 0.2)) << "peak " << Peak(Recorded());
}

TEST_F(PlayerProcessTest, WithoutItsShellArchiveThePlayerEndsShowingNothing) {
    ASSERT_TRUE(QFile::remove(folder_.AppDir() + "TavoShell.dpi"));
    const SecondStart start = RunSecondStart(folder_, {});
    EXPECT_TRUE(start.finished);
    EXPECT_EQ(start.exitCode, 1);
    EXPECT_FALSE(QFile::exists(folder_.PaintMarker()));
}

struct HandOff {
    const char* name;
    // Arguments of the second start; "@" stands for the test's file folder.
    QStringList arguments;
    bool plays;  // the first player plays the 660 Hz tone afterwards
    // Working folder of the second start ("@" as above); empty: the test's own.
    const char* workingFolder = "";
};

class HandOffTest : public PlayerProcessTest, public ::testing::WithParamInterface<HandOff> {};

TEST_P(HandOffTest, SecondStartReturnsAtOnceAndThePlayerActsOnItsText) {
    // Files with a space in their names, beside two plain ones.
    const QString dir = QString::fromStdString(FixtureDir()) + "/handoff dir";
    QDir().mkpath(dir);
    QFile::remove(dir + "/a b.wav");
    QFile::copy(Tone("e2e_660.wav", 660), dir + "/a b.wav");
    QFile::remove(dir + "/one.wav");
    QFile::copy(Tone("e2e_660.wav", 660), dir + "/one.wav");
    QFile::remove(dir + "/one.Opus");
    // Opus is made at its own 48 kHz.
    QFile::copy(QString::fromStdString(MakeTone("e2e_660.opus", 4, 660, 0.5, "-ac 2")),
                dir + "/one.Opus");
    QStringList arguments;
    for (QString argument : GetParam().arguments) {
        arguments << argument.replace("@", dir);
    }

    const QByteArray config = ReadAll(folder_.Config());
    RunningPlayer player;
    ASSERT_TRUE(player.Start(folder_, {}));
    const SecondStart second =
        RunSecondStart(folder_, arguments, QString(GetParam().workingFolder).replace("@", dir));
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_LT(second.elapsedMs, 5000);
    EXPECT_EQ(ReadAll(folder_.Config()), config) << "config.ini was written";
    // The text has been acted on when the second start returns: a file that
    // is to play fades in at once; a text that names none starts nothing.
    EXPECT_EQ(Hears({660}, 0.2, GetParam().plays ? kGuardMs : 1500), GetParam().plays)
        << "peak " << Peak(Recorded());
    EXPECT_TRUE(player.IsRunning());
    // The player kept recording all along (so a silent result means silence).
    EXPECT_TRUE(WaitUntil([&] { return Recorded().size() > size_t(kRecordRate); }));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HandOffTest,
    ::testing::Values(HandOff{"OneFile", {"@/one.wav"}, true},
                      HandOff{"LaterFormatInUpperCase", {"@/one.Opus"}, true},
                      HandOff{"QuotedPathWithSpace", {"@/a b.wav"}, true},
                      HandOff{"UnquotedPathJoinedAgain", {"@/a", "b.wav"}, true},
                      HandOff{"TwoExistingFilesBothListed", {"@/one.wav", "@/a b.wav"}, true},
                      HandOff{"Empty", {}, false}, HandOff{"MissingFile", {"@/none.wav"}, false},
                      HandOff{"RelativePathFromTheSendersFolder", {"one.wav"}, true, "@"},
                      HandOff{"RelativePathWithSpaceUnquoted", {"a", "b.wav"}, true, "@"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerProcessTest, HandOffWhilePlayingStopsTheOldStreamWithoutAFade) {
    const QString low = Tone("e2e_440_long.wav", 440, 8);
    const QString high = Tone("e2e_880.wav", 880, 4);
    RunningPlayer player;
    ASSERT_TRUE(player.Start(folder_, {low}));
    // Well into its fade-in (past the first moments, which sound at full
    // volume), so that a fade-out would be heard.
    ASSERT_TRUE(WaitUntil([&] {
        const auto samples = Recorded();
        return samples.size() > size_t(kRecordRate / 2) && LastWindow(samples, 440) >= 0.2;
    }));
    ASSERT_EQ(RunSecondStart(folder_, {high}).exitCode, 0);
    ASSERT_TRUE(Hears({880}, 0.1));
    // Long enough for a fade-out of the old tone, had there been one, to show.
    Listen(1000);
    const auto samples = Recorded();
    const auto lows = WindowsWith(samples, {440}, 0.1);
    const auto highs = WindowsWith(samples, {880}, 0.1);
    ASSERT_FALSE(lows.empty());
    ASSERT_FALSE(highs.empty());
    // The old tone ends where the new one begins (one 100 ms window of slack).
    EXPECT_LE(lows.back(), highs.front() + kRecordRate / 10);
    EXPECT_TRUE(WindowsWith(samples, {440, 880}, 0.1).size() <= 1u);
}

TEST_F(PlayerProcessTest, SimultaneousStartsEndWithOneRunningPlayer) {
    constexpr int kStarts = 4;
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < kStarts; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(folder_.Environment(false));
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        starts.push_back(std::move(process));
    }
    for (auto& process : starts) {
        process->start(folder_.Binary(), {});
    }
    for (auto& process : starts) {
        ASSERT_TRUE(process->waitForStarted(kGuardMs));
    }
    const auto countRunning = [&] {
        int running = 0;
        for (auto& process : starts) {
            // Without an event loop the state is brought up to date by waiting.
            process->waitForFinished(1);
            running += process->state() == QProcess::NotRunning ? 0 : 1;
        }
        return running;
    };
    // The hand-offs end once the one player is ready to act on them.
    EXPECT_TRUE(WaitUntil([&] { return countRunning() <= 1; }, 2 * kGuardMs));
    Listen(500);
    EXPECT_EQ(countRunning(), 1);
    for (auto& process : starts) {
        if (process->state() == QProcess::NotRunning) {
            EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process->exitCode(), 0);
        }
    }
    for (auto& process : starts) {
        process->kill();
        process->waitForFinished(5000);
    }
}

struct SettingsCase {
    const char* name;
    const char* config;  // nullptr: no config.ini at all
};

class SettingsLockOutTest : public PlayerProcessTest,
                            public ::testing::WithParamInterface<SettingsCase> {};

// Whatever config.ini says of the skin, a start reaches a player that plays.
TEST_P(SettingsLockOutTest, StartReachesAPlayingPlayer) {
    QFile::remove(folder_.Config());
    if (GetParam().config) {
        QFile config(folder_.Config());
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(GetParam().config);
    }
    // A skin folder that lost its bitmaps.
    QDir().mkpath(folder_.AppDir() + "Skins/Broken");
    QFile::copy(folder_.AppDir() + "Skins/TavoClassic/skin.ini",
                folder_.AppDir() + "Skins/Broken/skin.ini");
    RunningPlayer player;
    ASSERT_TRUE(player.Start(folder_, {Tone("e2e_440.wav", 440)}));
    EXPECT_TRUE(Hears({440}, 0.2)) << "peak " << Peak(Recorded());
    EXPECT_TRUE(player.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsLockOutTest,
    ::testing::Values(SettingsCase{"NoConfig", nullptr},
                      SettingsCase{"NoSkinKey", "[Main]\nPosX=10\nPosY=10\n"},
                      SettingsCase{"MovedInstallation",
                                   "[Main]\nSkin=/no/such/player/Skins/TavoClassic/\n"},
                      SettingsCase{"DamagedSkin", "[Main]\nSkin=Skins/Broken/\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerProcessTest, ManySecondStartsAtOnceAreEachAnsweredPromptly) {
    RunningPlayer player;
    ASSERT_TRUE(player.Start(folder_, {}));
    constexpr int kStarts = 16;
    std::vector<std::unique_ptr<QProcess>> starts;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kStarts; ++i) {
        auto& start = starts.emplace_back(std::make_unique<QProcess>());
        start->setProcessEnvironment(folder_.Environment(false));
        start->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        start->start(folder_.Binary(), {});
    }
    for (auto& start : starts) {
        ASSERT_TRUE(start->waitForFinished(kGuardMs));
        EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(start->exitCode(), 0);
    }
    // Every start reaches the running player without waiting behind the
    // others: no lock stands between them and a player that runs.
    EXPECT_LT(timer.elapsed(), 4000) << "the last of " << kStarts << " starts waited";
    EXPECT_TRUE(player.IsRunning());
}

TEST_F(PlayerProcessTest, TerminationSignalEndsAPlayingPlayer) {
    RunningPlayer player;
    ASSERT_TRUE(player.Start(folder_, {Tone("e2e_440.wav", 440)}));
    ASSERT_TRUE(Hears({440}, 0.1));
    EXPECT_TRUE(player.Terminate());
}

TEST_F(PlayerProcessTest, StaleSocketOfAKilledPlayerIsReplaced) {
    {
        RunningPlayer killed;
        ASSERT_TRUE(killed.Start(folder_, {}));
    }  // killed with SIGKILL: its socket file stays behind
    ASSERT_TRUE(QFile::exists(folder_.Runtime() + "/TTavoForm"));
    RunningPlayer player;
    ASSERT_TRUE(player.Start(folder_, {}));
    EXPECT_TRUE(player.IsRunning());
    EXPECT_EQ(RunSecondStart(folder_, {}).exitCode, 0);
}

}  // namespace
}  // namespace tavo::testing

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
