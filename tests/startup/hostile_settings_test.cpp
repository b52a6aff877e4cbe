// config.ini values made to hurt: sizes far beyond any screen.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "engine/stream_player.h"
#include "engine/transport.h"
#include "equalizer/eq_form.h"
#include "platform/ini_file.h"
#include "playlist/track_list.h"
#include "playlistwindow/tavo_play_list.h"
#include "skins/skin_dir.h"
#include "startup/settings_file.h"
#include "startup_test_support.h"
#include "support/recording_audio_library.h"

namespace tavo::startup {
namespace {

using testing::AppFolder;

// Members are built in the order they are declared and destroyed in reverse. The application must
// come first because widgets cannot exist without it, and the later members are given the earlier
// ones, such as the tracks and player passed to transport, so reordering them would hand over
// objects not yet built.
struct Windows {
    struct App {
        App() { testing::EnsureWidgetsApp(); }
    } app;
    testing::RecordingAudioLibrary audio;
    playlist::TrackList tracks{audio};
    engine::StreamPlayer player{audio};
    engine::Transport transport{player, tracks};
    QWidget main;
    skins::SkinDir skin{testing::BundledSkinFolder("TavoClassic")};
    playlist::TTavoPlayList playList{{tracks, player, transport, skin}};
    testing::RecordingMessages messages;
    equalizer::TEqForm eq{{audio, messages, player, skin, [] {}}};
    // The targets refer to the windows of this object, so they must not be kept longer than it
    // lives.
    SettingsTargets Targets() { return {main, playList, eq, transport, skin}; }
};

// The sizes are kept as text so that they reach the file as written, including the $ and 0x
// notations.
struct SizeCase {
    const char* width;
    const char* height;
};

// The playlist takes at most the work area, and its frame is painted at the
// size it takes.
TEST(HostileSettings, PlaylistSizeIsFittedToTheWorkAreaBeforeItIsPainted) {
    // Some rows are too large in both directions and two in only one, so width and height each
    // have to be fitted independently.
    const SizeCase cases[] = {
        {"32767", "32767"},    {"23170", "23170"}, {"20000", "20000"},
        {"2147483647", "300"}, {"300", "99999"},   {"$7FFFFFFF", "0x7FFFFFFF"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        AppFolder folder;
        folder.Make("config.ini", QByteArray("[PlayList]\nPosX=0\nPosY=0\nWidth=") + c.width +
                                      "\nHeight=" + c.height + "\n");
        Windows w;
        // Read only after Windows has been built, because there is no primary screen before the
        // application exists.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_FALSE(area.isEmpty());
        LoadConfig(folder.Config(), w.Targets());
        const QSize size = w.playList.size();
        EXPECT_LE(size.width(), area.width());
        EXPECT_LE(size.height(), area.height());
        // Painting lays the frame out.
        EXPECT_EQ(w.playList.grab().size(), size);
        EXPECT_EQ(w.playList.FramePanel->size(), size);
    }
}

// A config.ini too large to read: the windows keep their designed places,
// standard error says why, and a save leaves the file as it was.
TEST(HostileSettings, OversizedConfigRunsOnDefaultsAndIsNeverOverwritten) {
    AppFolder folder;
    // Valid settings stand at the very start, so reading even the beginning of the oversized file
    // would move or resize the playlist and show up below.
    QByteArray content = "[PlayList]\nPosX=3\nWidth=300\n";
    // Stops at the first length above the limit; using the current length as the section name
    // keeps every section different.
    while (content.size() <= platform::IniFile::kMaxFileSize)
        content += "[S" + QByteArray::number(content.size()) + "]\n";
    folder.Make("config.ini", content);
    Windows w;
    // Taken before loading, as the reference for windows that must not move.
    const QRect designed = w.playList.geometry();
    ::testing::internal::CaptureStderr();
    LoadConfig(folder.Config(), w.Targets());
    // Fetching the text also ends the capture, so it comes before the checks, whose own output is
    // then not swallowed.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(w.playList.geometry(), designed);
    EXPECT_NE(said.find("config.ini is larger than"), std::string::npos) << said;
    // Gives the save a changed place to write, so an unchanged file shows that saving was really
    // withheld.
    w.playList.move(10, 10);
    SaveConfig(folder.Config(), w.Targets());
    QFile file(folder.Config());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
}

}  // namespace
}  // namespace tavo::startup
