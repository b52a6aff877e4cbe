/*
 * Checks how Transport turns commands and track ends into a line number and into starts on a
 * StreamPlayer, over a TrackList and a recording audio library. Table rows arrange a fixture, run
 * an act and compare CurrentTrack, the file playing and the files opened. Later tests send track
 * ends as posted events, where an end counts if its stream is still the current one, and follow
 * the playback state with its change signals. When the last line ends without repeat or random
 * play, CurrentTrack equals the line count, one past the last index.
 */
#include "engine/transport.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/open_dialog.h"
#include "engine_test_app.h"
#include "support/playback_state_testing.h"
#include "support/qt_test_app.h"
#include "support/recording_audio_library.h"

namespace tavo::engine {
namespace {

using testing::RecordingAudioLibrary;

// Handles count up from 1 and adding a track opens its file once, so with n lines the first stream
// played is n + 1: 4 for three lines, 2 for one. The handles in the rows follow from this.
class TransportFixture {
  public:
    explicit TransportFixture(int lines) {
        testing::EnsureCoreApp();
        for (int i = 0; i < lines; ++i)
            list.AddTrack(files.Make(Name(i)), list.Count());
        QObject::connect(&transport, &Transport::playlistRepaintNeeded, [this] { ++repaints; });
        QObject::connect(&transport, &Transport::seekBarReset, [this] { ++seekResets; });
        // Drops the opens made by AddTrack, so that Opened starts out empty.
        audio.clearCalls();
    }

    static QString Name(int line) { return QStringLiteral("t%1.mp3").arg(line); }

    // Starts line `line` as the list's double-click does.
    void StartLine(int line) {
        // Goes past the transport's commands: the player starts the file and the test access then
        // sets the line, so the two have to be kept in step here.
        ASSERT_TRUE(player.PlayFile(list.Tracks[size_t(line)].FileName));
        engine::PlaybackStateTesting::SetCurrentTrack(transport, line);
        // Puts the stream in mid-track, so that a following start fades it out and does not free
        // it as ended.
        audio.stream(player.CurrentStream())->position = 5000;
        audio.stream(player.CurrentStream())->volume = 1.0f;  // past its fade-in
    }
    // The current stream reaches its end and the end event is handled.
    void EndCurrent() {
        // Unless a test sets an end target on the player, finish alone does not move the list; the
        // direct WMTrackEnd call does.
        audio.finish(player.CurrentStream());
        transport.WMTrackEnd();
    }
    // The file name of the current stream when it is live and playing.
    std::string Playing() {
        RecordingAudioLibrary::Stream* s = audio.stream(player.CurrentStream());
        // Handle 0, left behind by a failed open, has no stream, and a paused or ended stream is
        // not playing; both cases give an empty string.
        if (s == nullptr || s->active != audio::ACTIVE_PLAYING)
            return "";
        return files.Strip({s->file}).front();
    }
    // The files opened for playing or adding since the last clearCalls.
    std::vector<std::string> Opened() const {
        std::vector<std::string> out;
        // "StreamCreateFile(0," is 19 characters long, so the name starts at index 19 and ends
        // before the next comma: "StreamCreateFile(0,t1.mp3,0,0,0)" gives "t1.mp3". A name with a
        // comma would be cut short, and files that go to the WMA or MP4 opener are not listed.
        for (const std::string& call : files.Strip(audio.callsOf("StreamCreateFile")))
            out.push_back(call.substr(19, call.find(',', 19) - 19));
        return out;
    }
    // Removes the file from disk while the list keeps its line, so a start of that line fails at
    // the player's file check.
    void Vanish(int line) { QFile::remove(files.Path(Name(line))); }

    // The order matters: the transport uses the player and the list, and both use the library.
    // Destruction in reverse order takes each user down before what it uses.
    testing::FileFolder files;
    RecordingAudioLibrary audio;
    playlist::TrackList list{audio};
    StreamPlayer player{audio};
    Transport transport{player, list};
    int repaints = 0;
    int seekResets = 0;
};

struct TransportCase {
    const char* name;
    int lines;
    // Null leaves the fixture as built, with the tracks added and nothing started.
    std::function<void(TransportFixture&)> arrange;
    // May run several commands with checks in between; the fields below describe the state after
    // the last of them.
    std::function<void(TransportFixture&)> act;  // after the calls are cleared
    int currentTrack;
    std::string playing;                           // "" when nothing plays
    // Includes the opens made by adding tracks, so an OpenFiles call with three files gives four
    // names.
    std::vector<std::string> opened;               // files opened by the act
    std::function<void(TransportFixture&)> check;  // further checks, may be empty
};

void PrintTo(const TransportCase& c, std::ostream* os) {
    *os << c.name;
}

class TransportTest : public ::testing::TestWithParam<TransportCase> {};

TEST_P(TransportTest, Command) {
    const TransportCase& c = GetParam();
    TransportFixture f(c.lines);
    if (c.arrange)
        c.arrange(f);
    // Makes the opened files and the call checks cover the act alone. The repaint count goes back
    // to 0 as well, while seekResets keeps counting from the fixture's construction.
    f.audio.clearCalls();
    f.repaints = 0;

    c.act(f);

    EXPECT_EQ(f.transport.CurrentTrack(), c.currentTrack);
    EXPECT_EQ(f.Playing(), c.playing);
    EXPECT_EQ(f.Opened(), c.opened);
    if (c.check)
        c.check(f);
}

auto StartAt(int line) {
    return [line](TransportFixture& f) { f.StartLine(line); };
}
void Next(TransportFixture& f) {
    f.transport.Next();
}
void Previous(TransportFixture& f) {
    f.transport.Previous();
}
void EndCurrent(TransportFixture& f) {
    f.EndCurrent();
}
// An exact count: a command that moves the line asks for one repaint, even when the file there
// cannot be started.
auto Repainted(int times) {
    return [times](TransportFixture& f) { EXPECT_EQ(f.repaints, times); };
}
// The changes of a start of `file` as stream `handle` while the stream `old`
// still has audio left: the old one sounds again and fades, the new one
// starts silent and plays.
std::vector<std::string> CrossfadeCalls(int old, const std::string& file, int handle) {
    // The old stream's ChannelPlay comes before the open and its volume call after it. The rows
    // compare whole lists, so this order is part of what they check.
    const std::string o = std::to_string(old);
    const std::string h = std::to_string(handle);
    return {"ChannelPlay(" + o + ",0)",
            "StreamCreateFile(0," + file + ",0,0,0)",
            "ChannelSetAttribute(" + o + ",2,-1)",
            "ChannelSetAttribute(" + h + ",2,0)",
            "ChannelPlay(" + h + ",0)",
            "ChannelSetSync(" + h + ",2,0)"};
}
// The calls that changed something were `head` then `tail`.
auto CallsWere(std::vector<std::string> head, const std::vector<std::string>& tail) {
    // The lambda keeps the joined list by value, because the check runs after the arguments of
    // this function are gone.
    head.insert(head.end(), tail.begin(), tail.end());
    return [head](TransportFixture& f) { EXPECT_EQ(f.files.Strip(f.audio.changes()), head); };
}
// The stream `handle` fades out: playing, handed to FadeStream, timer on.
auto FadesOut(audio::HSTREAM handle) {
    return [handle](TransportFixture& f) {
        // FadeStream alone proves little, since it keeps naming a stream after that one was freed;
        // the timer and the live stream show that the fade is running. The ASSERT guards the
        // dereference after it.
        EXPECT_EQ(f.player.FadeStream, handle);
        EXPECT_TRUE(f.player.FadeTimer->isActive());
        ASSERT_TRUE(f.audio.isLive(handle));
        EXPECT_EQ(f.audio.stream(handle)->active, audio::ACTIVE_PLAYING);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransportTest,
    ::testing::Values(
        TransportCase{.name = "NextOnTheLastLinePlaysTheFirst",
                      .lines = 3,
                      .arrange = StartAt(2),
                      .act = Next,
                      .currentTrack = 0,
                      .playing = "t0.mp3",
                      .opened = {"t0.mp3"},
                      .check = Repainted(1)},
        TransportCase{.name = "NextMovesOn",
                      .lines = 3,
                      .arrange = StartAt(0),
                      .act = Next,
                      .currentTrack = 1,
                      .playing = "t1.mp3",
                      .opened = {"t1.mp3"},
                      .check = FadesOut(4)},
        TransportCase{.name = "PreviousOnTheFirstLinePlaysTheLast",
                      .lines = 3,
                      .arrange = StartAt(0),
                      .act = Previous,
                      .currentTrack = 2,
                      .playing = "t2.mp3",
                      .opened = {"t2.mp3"},
                      .check = Repainted(1)},
        TransportCase{.name = "NextWithOneLineCrossfadesIntoItself",
                      .lines = 1,
                      .arrange = StartAt(0),
                      .act = Next,
                      .currentTrack = 0,
                      .playing = "t0.mp3",
                      .opened = {"t0.mp3"},
                      .check = FadesOut(2)},
        TransportCase{.name = "PauseThenNextFadesThePausedStream",
                      .lines = 3,
                      .arrange = StartAt(0),
                      .act =
                          [](TransportFixture& f) {
                              // Pause is a single ChannelStop with no question asked first. The
                              // stream stays the current one, so the Next that follows has
                              // something to fade.
                              f.transport.Pause();
                              EXPECT_EQ(f.audio.calls, std::vector<std::string>{"ChannelStop(4)"});
                              EXPECT_EQ(f.Playing(), "");
                              f.transport.Next();
                          },
                      .currentTrack = 1,
                      .playing = "t1.mp3",
                      .opened = {"t1.mp3"},
                      .check =
                          [](TransportFixture& f) {
                              FadesOut(4)(f);
                              // After the pause's own stop come the same calls as for a stream
                              // that was playing, so the transport and player need no special case
                              // for a paused one.
                              CallsWere({"ChannelStop(4)"}, CrossfadeCalls(4, "t1.mp3", 5))(f);
                          }},
        TransportCase{.name = "StopThenNextFadesTheStoppedTrackFromItsStart",
                      .lines = 3,
                      .arrange = StartAt(0),
                      .act =
                          [](TransportFixture& f) {
                              // Stop keeps the stream and moves it to byte 3. Next therefore finds
                              // audio left and fades it, so what sounds during the fade is the
                              // start of the track.
                              f.transport.Stop();
                              f.transport.Next();
                          },
                      .currentTrack = 1,
                      .playing = "t1.mp3",
                      .opened = {"t1.mp3"},
                      .check =
                          [](TransportFixture& f) {
                              FadesOut(4)(f);
                              EXPECT_EQ(f.audio.stream(4)->position,
                                        3u);  // sounds again from byte 3
                              // Stop accounts for the first two calls, a stop and then the move to
                              // byte 3 on handle 4; the crossfade adds no move of its own.
                              CallsWere({"ChannelStop(4)", "ChannelSetPosition(4,3,0)"},
                                        CrossfadeCalls(4, "t1.mp3", 5))(f);
                              // This one reset comes from Stop; Next adds none.
                              EXPECT_EQ(f.seekResets, 1);
                          }},
        TransportCase{.name = "PreviousAfterTheEndPlaysTheLastLine",
                      .lines = 3,
                      .arrange =
                          [](TransportFixture& f) {
                              f.StartLine(2);
                              // Without repeat this end leaves CurrentTrack at 3, one past the
                              // last index, and Previous then goes to 2, the last line.
                              f.EndCurrent();
                              ASSERT_EQ(f.transport.CurrentTrack(), 3);
                          },
                      .act = Previous,
                      .currentTrack = 2,
                      .playing = "t2.mp3",
                      .opened = {"t2.mp3"},
                      .check = nullptr},
        TransportCase{.name = "EndMovesToTheNextLine",
                      .lines = 3,
                      .arrange = StartAt(0),
                      .act = EndCurrent,
                      .currentTrack = 1,
                      .playing = "t1.mp3",
                      .opened = {"t1.mp3"},
                      .check =
                          [](TransportFixture& f) {
                              EXPECT_FALSE(f.audio.isLive(4));  // freed at once, no fade
                              EXPECT_FALSE(f.player.FadeTimer->isActive());
                              EXPECT_EQ(f.repaints, 1);
                          }},
        TransportCase{.name = "EndOfTheLastLineWithRepeatWraps",
                      .lines = 3,
                      .arrange =
                          [](TransportFixture& f) {
                              // Without the flag the same end would leave CurrentTrack at 3 and
                              // open nothing.
                              engine::PlaybackStateTesting::SetRepeatFlag(f.transport, true);
                              f.StartLine(2);
                          },
                      .act = EndCurrent,
                      .currentTrack = 0,
                      .playing = "t0.mp3",
                      .opened = {"t0.mp3"},
                      .check = nullptr},
        TransportCase{.name = "EndOfTheLastLineWithoutRepeatStopsAtN",
                      .lines = 3,
                      .arrange = StartAt(2),
                      .act = EndCurrent,
                      .currentTrack = 3,
                      .playing = "",
                      .opened = {},
                      .check =
                          [](TransportFixture& f) {
                              // An ended stream is freed by the start that follows it. No start
                              // follows here, so handle 4 stays current and live although it no
                              // longer plays.
                              EXPECT_EQ(f.player.CurrentStream(), 4u);  // the ended stream stays
                              EXPECT_TRUE(f.audio.isLive(4));
                              EXPECT_EQ(f.repaints, 1);
                          }},
        TransportCase{.name = "NextFromAfterTheEndPlaysLineZero",
                      .lines = 3,
                      .arrange =
                          [](TransportFixture& f) {
                              // The end puts CurrentTrack at 3, and Next takes that as past the
                              // list: it goes to 0, not to 4.
                              f.StartLine(2);
                              f.EndCurrent();
                          },
                      .act = Next,
                      .currentTrack = 0,
                      .playing = "t0.mp3",
                      .opened = {"t0.mp3"},
                      .check = nullptr},
        TransportCase{.name = "NextFromBeyondAShortenedListPlaysLineZero",
                      .lines = 3,
                      .arrange =
                          [](TransportFixture& f) {
                              engine::PlaybackStateTesting::SetCurrentTrack(f.transport, 7);
                          },
                      .act = Next,
                      .currentTrack = 0,
                      .playing = "t0.mp3",
                      .opened = {"t0.mp3"},
                      .check = nullptr},
        TransportCase{.name = "PreviousFromBeyondAShortenedListPlaysTheLastLine",
                      .lines = 3,
                      .arrange =
                          [](TransportFixture& f) {
                              // Previous goes to the last existing line, 2, and does not try 6.
                              engine::PlaybackStateTesting::SetCurrentTrack(f.transport, 7);
                          },
                      .act = Previous,
                      .currentTrack = 2,
                      .playing = "t2.mp3",
                      .opened = {"t2.mp3"},
                      .check = nullptr},
        TransportCase{.name = "NextOnAnEmptyListDoesNothing",
                      .lines = 0,
                      .arrange = nullptr,
                      .act =
                          [](TransportFixture& f) {
                              // With no lines there is no index to wrap to, so all three must
                              // return before they call the library, move CurrentTrack or ask for
                              // a repaint.
                              f.transport.Next();
                              f.transport.Previous();
                              f.transport.WMTrackEnd();
                              EXPECT_TRUE(f.audio.calls.empty());
                          },
                      .currentTrack = 0,
                      .playing = "",
                      .opened = {},
                      .check = Repainted(0)},
        TransportCase{.name = "StopThenPlayResumesAtByteThree",
                      .lines = 2,
                      .arrange = StartAt(1),
                      .act =
                          [](TransportFixture& f) {
                              f.transport.Stop();
                              EXPECT_EQ(f.seekResets, 1);
                              // The two threes differ in meaning: handle 3 is the first stream
                              // played after two tracks were added, and position 3 is the byte to
                              // which Stop moves.
                              EXPECT_EQ(f.audio.stream(3)->position, 3);
                              // A current stream exists, so Play resumes it with one ChannelPlay
                              // and opens no file; the position set by Stop is where it goes on.
                              f.transport.Play();
                          },
                      .currentTrack = 1,
                      .playing = "t1.mp3",
                      .opened = {},
                      .check =
                          [](TransportFixture& f) {
                              const std::vector<std::string> expected = {
                                  "ChannelStop(3)", "ChannelSetPosition(3,3,0)",
                                  "ChannelPlay(3,0)"};
                              EXPECT_EQ(f.audio.calls, expected);
                          }},
        TransportCase{.name = "PlayWithoutAStreamStartsTheSelectedLine",
                      .lines = 3,
                      .arrange = [](TransportFixture& f) { f.list.SetItemIndex(2); },
                      .act = [](TransportFixture& f) { f.transport.Play(); },
                      .currentTrack = 2,
                      .playing = "t2.mp3",
                      .opened = {"t2.mp3"},
                      .check = nullptr},
        TransportCase{.name = "PlayWithoutAStreamOrSelectionDoesNothing",
                      .lines = 3,
                      .arrange = nullptr,
                      .act = [](TransportFixture& f) { f.transport.Play(); },
                      .currentTrack = 0,
                      .playing = "",
                      .opened = {},
                      .check = [](TransportFixture& f) { EXPECT_TRUE(f.audio.calls.empty()); }},
        TransportCase{.name = "OpenReplacesTheListAndKeepsCurrentTrack",
                      .lines = 5,
                      .arrange =
                          [](TransportFixture& f) {
                              f.StartLine(4);
                              for (const char* name : {"x.mp3", "y.mp3", "z.mp3"})
                                  f.files.Make(name);
                          },
                      .act =
                          [](TransportFixture& f) {
                              // The first file is opened twice, once when it joins the list and
                              // once to be played, which is why x.mp3 stands at both ends of the
                              // expected names.
                              f.transport.OpenFiles({f.files.Path("x.mp3"), f.files.Path("y.mp3"),
                                                     f.files.Path("z.mp3")});
                          },
                      .currentTrack = 4,
                      .playing = "x.mp3",
                      .opened = {"x.mp3", "y.mp3", "z.mp3", "x.mp3"},
                      .check =
                          [](TransportFixture& f) {
                              ASSERT_EQ(f.list.Count(), 3);
                              for (int i = 0; i < 3; ++i)
                                  EXPECT_EQ(f.list.Tracks[size_t(i)].FileName,
                                            f.files.Path(QString("xyz"[i]) + ".mp3"));
                              FadesOut(6)(f);
                          }},
        TransportCase{.name = "CancelledOpenChangesNothing",
                      .lines = 2,
                      .arrange = StartAt(0),
                      .act = [](TransportFixture& f) { f.transport.OpenFiles({}); },
                      .currentTrack = 0,
                      .playing = "t0.mp3",
                      .opened = {},
                      .check =
                          [](TransportFixture& f) {
                              // An empty selection must return before the list is cleared: both
                              // lines and the running stream survive.
                              EXPECT_EQ(f.list.Count(), 2);
                              EXPECT_TRUE(f.audio.calls.empty());
                          }},
        TransportCase{.name = "VanishedFilePressedNextAgainAndAgain",
                      .lines = 1,
                      .arrange = [](TransportFixture& f) { f.Vanish(0); },
                      .act =
                          [](TransportFixture& f) {
                              for (int press = 0; press < 5; ++press)
                                  f.transport.Next();
                              EXPECT_TRUE(f.audio.calls.empty());
                          },
                      .currentTrack = 0,
                      .playing = "",
                      .opened = {},
                      .check = Repainted(5)},
        TransportCase{.name = "UndecodableOnlyLinePressedNextAgainAndAgain",
                      .lines = 1,
                      .arrange =
                          [](TransportFixture& f) {
                              f.StartLine(0);
                              // Added after the start, so the first stream opens normally and
                              // later opens of the same file fail.
                              f.audio.unopenable.insert(f.files.Path("t0.mp3").toStdString());
                          },
                      .act =
                          [](TransportFixture& f) {
                              // The first press hands stream 2 to the fade, and its failed open
                              // leaves 0 as the current handle. Presses two to five try the open
                              // again with no stream to hand over.
                              for (int press = 0; press < 5; ++press)
                                  f.transport.Next();
                          },
                      .currentTrack = 0,
                      .playing = "",
                      .opened = {"t0.mp3", "t0.mp3", "t0.mp3", "t0.mp3", "t0.mp3"},
                      .check =
                          [](TransportFixture& f) {
                              EXPECT_EQ(f.player.CurrentStream(), 0u);
                              // The failed starts after the first leave its fade running.
                              FadesOut(2)(f);
                              // No free shows that the fade was not cut short, as happens when a
                              // start has a current stream to hand over while another is still
                              // fading.
                              EXPECT_EQ(f.audio.callsOf("StreamFree"), std::vector<std::string>{});
                              EXPECT_EQ(f.repaints, 5);
                          }},
        TransportCase{.name = "VanishedNextLineLeavesTheOldTrackPlaying",
                      .lines = 3,
                      .arrange =
                          [](TransportFixture& f) {
                              f.StartLine(0);
                              // The start is turned down before the player touches a stream, so
                              // t0.mp3 sounds on while CurrentTrack already reads 1.
                              f.Vanish(1);
                          },
                      .act = Next,
                      .currentTrack = 1,
                      .playing = "t0.mp3",
                      .opened = {},
                      .check = nullptr},
        TransportCase{.name = "UndecodableLineFadesTheOldTrackAndPlaysNothing",
                      .lines = 3,
                      .arrange =
                          [](TransportFixture& f) {
                              f.StartLine(0);
                              // Unlike a vanished file, this one exists and fails in the library,
                              // at a point where the old stream has already been given up to the
                              // fade. Nothing is current afterwards.
                              f.audio.unopenable.insert(f.files.Path("t1.mp3").toStdString());
                          },
                      .act =
                          [](TransportFixture& f) {
                              f.transport.Next();
                              EXPECT_EQ(f.player.CurrentStream(), 0u);
                              f.transport.Next();
                          },
                      .currentTrack = 2,
                      .playing = "t2.mp3",
                      .opened = {"t1.mp3", "t2.mp3"},
                      .check = nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransportRandomTest, RandomAdvanceStaysInsideTheList) {
    TransportFixture f(5);
    engine::PlaybackStateTesting::SetRandomPlayFlag(f.transport, true);
    f.StartLine(0);
    std::vector<int> seen(5, 0);
    // With even picks among five lines, the chance that a given line is missed 200 times is 0.8 to
    // the power of 200, about 4e-20. The check that each line came up is therefore stable without
    // a fixed seed.
    for (int end = 0; end < 200; ++end) {
        f.EndCurrent();
        const int line = f.transport.CurrentTrack();
        ASSERT_GE(line, 0);
        ASSERT_LT(line, 5);
        // The started file must be the one on the picked line, so the number and the sound cannot
        // drift apart.
        ASSERT_EQ(f.Playing(), TransportFixture::Name(line).toStdString());
        ++seen[size_t(line)];
    }
    // Random play never reaches the end of the list, and every line comes up.
    for (int line = 0; line < 5; ++line)
        EXPECT_GT(seen[size_t(line)], 0) << "line " << line;
}

TEST(TransportRandomTest, PicksAmongTheLinesEvenFromTheLast) {
    TransportFixture f(4);
    std::vector<int> asked;
    std::vector<int> picks = {3, 3, 0};
    f.transport.SetRandomLine([&](int lines) {
        asked.push_back(lines);
        const int pick = picks.front();
        picks.erase(picks.begin());
        return pick;
    });
    // With random on and repeat off, an end on the last line still picks a new line; it does not
    // leave CurrentTrack at 4.
    engine::PlaybackStateTesting::SetRandomPlayFlag(f.transport, true);
    engine::PlaybackStateTesting::SetRepeatFlag(f.transport, false);
    f.StartLine(3);

    f.EndCurrent();
    EXPECT_EQ(f.transport.CurrentTrack(), 3);
    EXPECT_EQ(f.Playing(), "t3.mp3");
    f.EndCurrent();
    EXPECT_EQ(f.transport.CurrentTrack(), 3);
    f.EndCurrent();
    EXPECT_EQ(f.transport.CurrentTrack(), 0);
    EXPECT_EQ(f.Playing(), "t0.mp3");
    // The picker is given the number of all lines, the current one included, so a track may follow
    // itself.
    EXPECT_EQ(asked, (std::vector<int>{4, 4, 4}));
}

TEST(TransportToggleTest, TogglesFlipTheFlagsAndSignal) {
    // The flags do not depend on any tracks, so an empty list is enough. Both start out false,
    // which makes the first toggle of each one signal true.
    TransportFixture f(0);
    std::vector<std::string> signalled;
    QObject::connect(&f.transport, &Transport::repeatFlagChanged,
                     [&](bool on) { signalled.push_back(on ? "repeat on" : "repeat off"); });
    QObject::connect(&f.transport, &Transport::randomFlagChanged,
                     [&](bool on) { signalled.push_back(on ? "random on" : "random off"); });

    f.transport.ToggleRepeat();
    EXPECT_TRUE(f.transport.RepeatFlag());
    f.transport.ToggleRandom();
    EXPECT_TRUE(f.transport.RandomPlayFlag());
    f.transport.ToggleRepeat();
    f.transport.ToggleRandom();

    EXPECT_FALSE(f.transport.RepeatFlag());
    EXPECT_FALSE(f.transport.RandomPlayFlag());
    // One list for both signals also checks their order and that a toggle of one flag sends
    // nothing for the other.
    EXPECT_EQ(signalled,
              (std::vector<std::string>{"repeat on", "random on", "repeat off", "random off"}));
}

TEST(OpenDialogTest, FilterListsTheSixChoicesAndPlaylists) {
    // Qt takes a dialog filter as one string with ";;" between the choices; splitting it there
    // compares the choices and their order one by one.
    EXPECT_EQ(
        OpenDialogFilter().split(";;"),
        (QStringList{"Все поддерживаемые форматы (*.mp3 *.wma *.wav *.ogg *.mp4 *.mp1 *.mp2 *.aac "
                     "*.m4a *.flac *.opus *.oga *.wv *.ape *.mpc *.tta *.aif *.aiff)",
                     "MPEG Audio (*.mp3 *.mp4 *.mp1 *.mp2)", "Wav File (*.wav)", "WMA File (*.wma)",
                     "Ogg Vorbis (*.ogg)",
                     "FLAC, Opus, AAC, WavPack, APE, Musepack, TTA, AIFF (*.m4a *.aac *.flac "
                     "*.opus *.oga *.wv *.ape *.mpc *.tta *.aif *.aiff)",
                     "Списки воспроизведения (*.m3u *.m3u8 *.pls)"}));
}

}  // namespace
}  // namespace tavo::engine

namespace tavo::engine {
namespace {

// Makes the transport the player's end target, so that ends arrive as posted events. The table
// rows call WMTrackEnd directly and so do not cover this route.
class TrackEndRoutingTest : public ::testing::Test {
  protected:
    TrackEndRoutingTest() { f.player.SetTrackEndTarget(&f.transport); }
    TransportFixture f{3};
};

TEST_F(TrackEndRoutingTest, EndOfTheCurrentStreamAdvances) {
    f.StartLine(0);
    f.audio.finish(f.player.CurrentStream());
    EXPECT_EQ(f.transport.CurrentTrack(), 0);  // the end arrives as a posted event
    QCoreApplication::processEvents();
    EXPECT_EQ(f.transport.CurrentTrack(), 1);
    EXPECT_EQ(f.Playing(), "t1.mp3");
}

TEST_F(TrackEndRoutingTest, EndOfAFadingStreamDoesNotAdvance) {
    f.StartLine(0);
    const audio::HSTREAM first = f.player.CurrentStream();
    f.transport.Next();
    ASSERT_EQ(f.player.FadeStream, first);

    f.audio.finish(first);  // the old track runs out during its fade
    QCoreApplication::processEvents();

    EXPECT_EQ(f.transport.CurrentTrack(), 1);
    EXPECT_EQ(f.Playing(), "t1.mp3");
    // An end of the current stream still counts, so the ignored one has not blocked the ends after
    // it.
    f.audio.finish(f.player.CurrentStream());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.transport.CurrentTrack(), 2);
}

TEST_F(TrackEndRoutingTest, EndOvertakenByOpenDoesNotAdvance) {
    f.StartLine(1);
    for (const char* name : {"x.mp3", "y.mp3", "z.mp3"})
        f.files.Make(name);
    f.audio.finish(f.player.CurrentStream());
    // The end is still on its way when the list is replaced.
    f.transport.OpenFiles({f.files.Path("x.mp3"), f.files.Path("y.mp3"), f.files.Path("z.mp3")});
    // The queued event carries the handle of the old stream, while x.mp3 plays on a newer one. The
    // handles differ, so both the line and the track stay as they are.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.transport.CurrentTrack(), 1);
    EXPECT_EQ(f.Playing(), "x.mp3");

    // The end of the opened file moves on from the kept CurrentTrack.
    f.audio.finish(f.player.CurrentStream());
    QCoreApplication::processEvents();
    // The kept 1 plus one gives index 2 of the new list x, y, z, so z.mp3 plays and y.mp3 is
    // passed over.
    EXPECT_EQ(f.transport.CurrentTrack(), 2);
    EXPECT_EQ(f.Playing(), "z.mp3");
}

TEST_F(TrackEndRoutingTest, EndOvertakenByAnotherStartDoesNotAdvance) {
    f.StartLine(0);
    f.audio.finish(f.player.CurrentStream());
    f.transport.Previous();  // before the posted end is handled
    QCoreApplication::processEvents();
    EXPECT_EQ(f.transport.CurrentTrack(), 2);
    EXPECT_EQ(f.Playing(), "t2.mp3");
}

}  // namespace
}  // namespace tavo::engine

namespace tavo::engine {
namespace {

// The playback state after each command, and one change signal per command
// that changes it.
struct StateStep {
    const char* command;
    std::function<void(TransportFixture&)> act;
    PlayState state;
    int currentTrack;
    int changes;  // changed signals sent by the command
};

TEST(PlaybackStateTest, CommandsMoveTheStateAndAnnounceEachChangeOnce) {
    TransportFixture f(3);
    int changes = 0;
    int seeks = 0;
    QObject::connect(&f.transport.Playback(), &PlaybackState::changed, [&] { ++changes; });
    QObject::connect(&f.transport.Playback(), &PlaybackState::seeked, [&] { ++seeks; });
    // No stream exists yet, so the first Play takes its line from this selection.
    f.list.SetItemIndex(1);
    // The steps share one fixture and build on each other, so their order is fixed: "next" goes
    // from 1 to 2, "previous" wraps from 0 to 2, and the end of that last line gives 3. "next"
    // sends a signal although the state stays Playing, because the line changes; a second pause
    // changes neither and sends none.
    const StateStep steps[] = {
        {"play the selected line", [](TransportFixture& t) { t.transport.Play(); },
         PlayState::Playing, 1, 1},
        {"pause", [](TransportFixture& t) { t.transport.Pause(); }, PlayState::Paused, 1, 1},
        {"pause again", [](TransportFixture& t) { t.transport.Pause(); }, PlayState::Paused, 1, 0},
        {"resume", [](TransportFixture& t) { t.transport.Play(); }, PlayState::Playing, 1, 1},
        {"next", [](TransportFixture& t) { t.transport.Next(); }, PlayState::Playing, 2, 1},
        {"stop", [](TransportFixture& t) { t.transport.Stop(); }, PlayState::Stopped, 2, 1},
        // The old fault: a seek after Stop read as paused.
        {"seek after stop", [](TransportFixture& t) { t.transport.Seek(4000); }, PlayState::Stopped,
         2, 0},
        {"pause while stopped", [](TransportFixture& t) { t.transport.Pause(); },
         PlayState::Stopped, 2, 0},
        {"play the line", [](TransportFixture& t) { t.transport.PlayListLine(0); },
         PlayState::Playing, 0, 1},
        {"previous", [](TransportFixture& t) { t.transport.Previous(); }, PlayState::Playing, 2, 1},
        {"end of the last line", [](TransportFixture& t) { t.EndCurrent(); }, PlayState::Stopped, 3,
         1},
        {"handed files",
         [](TransportFixture& t) {
             t.transport.PlayHandedFiles({t.files.Path(TransportFixture::Name(1)),
                                          t.files.Path(TransportFixture::Name(2))});
         },
         PlayState::Playing, 0, 1},
        {"close fade", [](TransportFixture& t) { t.transport.BeginCloseFade(); }, PlayState::Fading,
         0, 1},
    };
    for (const StateStep& step : steps) {
        SCOPED_TRACE(step.command);
        // Set back for each step, so the count belongs to that command alone; seeks is not set
        // back and adds up over the whole run.
        changes = 0;
        step.act(f);
        EXPECT_EQ(f.transport.Playback().State(), step.state);
        EXPECT_EQ(f.transport.CurrentTrack(), step.currentTrack);
        EXPECT_EQ(changes, step.changes);
    }
    // From the single Seek in the steps, which is announced even while stopped, where it changes
    // no state.
    EXPECT_EQ(seeks, 1);
    // The handed files replaced the three lines of the fixture and were not added to them.
    EXPECT_EQ(f.list.Count(), 2);
}

}  // namespace
}  // namespace tavo::engine
