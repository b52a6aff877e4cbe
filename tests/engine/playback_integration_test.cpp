// Three real files play through the real audio library, each end reaching
// the track advance through the library's end callback.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "audio/create_audio_library.h"
#include "engine/stream_player.h"
#include "engine/track_end_event.h"
#include "engine/transport.h"
#include "engine_test_app.h"
#include "playlist/track_list.h"
#include "support/audio_fixtures.h"
#include "support/qt_test_app.h"

namespace tavo::engine {
namespace {

// Stands in for the main window: hands every track end to the transport and
// notes which file plays afterwards.
class TrackEndHandler : public QObject {
  public:
    TrackEndHandler(Transport& transport, StreamPlayer& player, audio::AudioLibrary& audio)
        : transport_(transport), player_(player), audio_(audio) {}

    std::vector<int> tracksAfterEnds;
    std::vector<std::string> filesAfterEnds;
    std::vector<bool> endedStillHeld;   // the ended stream is still allocated
    std::vector<bool> fadingAfterEnds;  // a fade-out runs after the advance
    QEventLoop* loop = nullptr;

    bool event(QEvent* e) override {
        if (e->type() != TrackEndEvent::EventType)
            return QObject::event(e);
        const auto& end = static_cast<const TrackEndEvent&>(*e);
        transport_.HandleTrackEnd(end);
        tracksAfterEnds.push_back(transport_.CurrentTrack());
        audio::CHANNELINFO info{};
        endedStillHeld.push_back(audio_.ChannelGetInfo(end.Channel(), &info));
        fadingAfterEnds.push_back(player_.FadeTimer->isActive());
        const bool live = audio_.ChannelGetInfo(player_.CurrentStream(), &info);
        filesAfterEnds.push_back(live && info.filename ? info.filename : "");
        if (audio_.ChannelIsActive(player_.CurrentStream()) != audio::ACTIVE_PLAYING && loop)
            loop->quit();
        return true;
    }

  private:
    Transport& transport_;
    StreamPlayer& player_;
    audio::AudioLibrary& audio_;
};

TEST(PlaybackIntegrationTest, ThreeFilesPlayInOrderAndStopAfterTheLast) {
    testing::EnsureCoreApp();
    const std::vector<std::string> files = {testing::MakeTone("engine_a.wav", 0.6, 440),
                                            testing::MakeTone("engine_b.ogg", 0.6, 660),
                                            testing::MakeTone("engine_c.mp3", 0.6, 880)};
    for (const std::string& file : files)
        ASSERT_FALSE(file.empty()) << "ffmpeg could not make a fixture";

    std::unique_ptr<audio::AudioLibrary> audio = audio::CreateAudioLibrary();
    ASSERT_TRUE(audio);
    ASSERT_TRUE(audio->Init(1, 44100, 0, nullptr) || audio->Init(0, 44100, 0, nullptr));
    ASSERT_TRUE(audio->Start());
    {
        playlist::TrackList list(*audio);
        for (const std::string& file : files)
            list.AddTrack(QString::fromStdString(file), list.Count());
        ASSERT_EQ(list.Count(), 3);

        StreamPlayer player(*audio);
        Transport transport(player, list);
        TrackEndHandler handler(transport, player, *audio);
        player.SetTrackEndTarget(&handler);

        QEventLoop loop;
        handler.loop = &loop;
        bool timedOut = false;
        QTimer::singleShot(30000, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        list.SetItemIndex(0);
        transport.Play();
        ASSERT_EQ(transport.CurrentTrack(), 0);
        ASSERT_NE(player.CurrentStream(), 0u);
        loop.exec();

        ASSERT_FALSE(timedOut) << "the tracks did not reach their ends";
        EXPECT_EQ(handler.tracksAfterEnds, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(handler.filesAfterEnds, (std::vector<std::string>{files[1], files[2], files[2]}));
        EXPECT_EQ(transport.CurrentTrack(), 3);
        EXPECT_EQ(audio->ChannelIsActive(player.CurrentStream()), audio::ACTIVE_STOPPED);
        // Each ended stream was freed without a fade when the next one
        // started; the last one stays until another start.
        EXPECT_EQ(handler.endedStillHeld, (std::vector<bool>{false, false, true}));
        EXPECT_EQ(handler.fadingAfterEnds, (std::vector<bool>{false, false, false}));
        EXPECT_FALSE(player.FadeTimer->isActive());

        // Nothing more arrives once the list has ended.
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(handler.tracksAfterEnds.size(), 3u);
    }
    audio->Free();
}

}  // namespace
}  // namespace tavo::engine
