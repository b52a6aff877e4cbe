// The whole player as a user meets it: a real X server, real input events,
// real second starts, the real output recorded. A failing step names itself
// and the screenshot it left in <build>/e2e-shots/.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cmath>

#include "skins/skin_catalogue.h"
#include "support/audio_fixtures.h"
#include "tone_analysis.h"
#include "user_session.h"

namespace tavo::testing {
namespace {

using skins::SkinCatalogue;

// Where the settings put the three windows: the equalizer under the main
// window and the playlist docked at its right.
constexpr QPoint kMain{100, 100};
// The equalizer starts 116 pixels below kMain, which is the main window's height, so the two edges
// touch.
constexpr QPoint kEq{100, 216};
// 375 is kMain's x of 100 plus the main window's width of 275.
constexpr QPoint kList{375, 100};
// The height is twice 116, so the playlist's bottom row is level with the equalizer's at y 331.
// The README crop in the first test relies on this to take in all three windows without a gap.
constexpr QSize kListSize{300, 232};

// Each arg() call fills the lowest-numbered marker still left, so the calls must stay in the order
// %1 to %9. No Scale is written, and the tests below use skin pixels and screen pixels as the same
// unit.
QByteArray Config(const char* skin = "TavoClassic") {
    return QStringLiteral(
               "[Main]\nSkin=Skins/%1/\nPosX=%2\nPosY=%3\n[Eq]\nPosX=%4\nPosY=%5\n"
               "[PlayList]\nPosX=%6\nPosY=%7\nWidth=%8\nHeight=%9\n")
        .arg(skin)
        .arg(kMain.x())
        .arg(kMain.y())
        .arg(kEq.x())
        .arg(kEq.y())
        .arg(kList.x())
        .arg(kList.y())
        .arg(kListSize.width())
        .arg(kListSize.height())
        .toUtf8();
}

// The amplitude is 0.5, and the limits in the tests are fractions of it: 0.45 is 90 percent and
// 0.01 is 2 percent. The rate matches kRecordRate. The 30 s length keeps the tone from running out
// in the middle of a step.
QString Tone(const std::string& name, double freq, double seconds = 30) {
    return QString::fromStdString(MakeTone(name, seconds, freq, 0.5, "-ac 2 -ar 44100"));
}

// A region of a skin bitmap as it must appear on the screen.
QImage SkinPart(const UserSession& session, const char* skin, const QString& file, QRect part) {
    // The picture comes from the session's own player folder, and `part` is in pixels of the
    // bitmap file.
    return QImage(session.Folder().AppDir() + "Skins/" + skin + '/' + file).copy(part);
}

// The parts of the three windows that no control covers, at their places.
void ExpectSkinShown(const UserSession& session, const QImage& shot, const char* skin, QPoint main,
                     QPoint eq, QPoint list) {
    // The title strip between the menu button and the window buttons.
    EXPECT_TRUE(ShowsPicture(shot, SkinPart(session, skin, "top.bmp", QRect(15, 0, 228, 15)),
                             main + QPoint(15, 0)))
        << "main window title strip of " << skin;
    // The equalizer's title row right of its on/off button.
    EXPECT_TRUE(ShowsPicture(shot, SkinPart(session, skin, "eqmain.bmp", QRect(40, 0, 230, 12)),
                             eq + QPoint(40, 0)))
        << "equalizer background of " << skin;
    // The playlist frame's top left corner piece.
    const auto corner = SkinCatalogue::PlaylistFrame[0].Source;
    // The table gives edges while QRect takes a width and a height, hence the subtractions.
    EXPECT_TRUE(ShowsPicture(shot,
                             SkinPart(session, skin, "pledit.bmp",
                                      QRect(corner.Left, corner.Top, corner.Right - corner.Left,
                                            corner.Bottom - corner.Top)),
                             list))
        << "playlist frame corner of " << skin;
}

// GoogleTest builds a new fixture for each test, so each one begins with its own session and a
// fresh config. The sound helpers measure time by the length of the recording and not by the wall
// clock, so a slow machine does not shift the places they look at.
class UserSessionTest : public ::testing::Test {
  protected:
    // A skip in SetUp keeps the test body from running, so the tests need no display check of
    // their own.
    void SetUp() override {
        if (!session_.HasDisplay()) {
            GTEST_SKIP() << "TAVO_TEST_DISPLAY names no X server (scripts/test starts Xvfb)";
        }
    }
    // This counts from the configured place, not from where the window is now. After a drag, a
    // test has to add its offsets to the new corner instead, as the close test does with `moved`.
    QPoint OnMain(int x, int y) const { return kMain + QPoint(x, y); }
    // The centre of a main-window control given by its place and size.
    QPoint Button(int left, int top, int width, int height) const {
        // For the Play button, (39, 88) with size 23 x 18 gives (39 + 11, 88 + 9) = (50, 97) in
        // the window, which is (150, 197) on the screen.
        return OnMain(left + width / 2, top + height / 2);
    }
    QImage TimePanel(const QImage& shot) const {
        // The region is fixed to kMain, so two panels can be compared only while the main window
        // is at its configured place.
        return shot.copy(QRect(OnMain(40, 20), QSize(60, 16)));
    }
    // Take `fromSecond` before the action under test, or after a proven silence; otherwise an
    // earlier stretch of the same tone counts as a success. FirstReaching gives -1 for never, so 0
    // is a valid find.
    bool Hears(double freq, double minimum, double fromSecond) const {
        return WaitUntil(
            [&] { return FirstReaching(session_.Recorded(), freq, minimum, fromSecond) >= 0; });
    }
    // The recording has to go on growing while the player is silent: if it stands still, the wait
    // runs into its limit and the result is false, not silence.
    bool SilentFor(double seconds) const {
        const double from = session_.RecordedSeconds();
        if (!WaitUntil([&] { return session_.RecordedSeconds() > from + seconds; })) {
            return false;
        }
        // The first 0.3 s are left out so that sound already on its way at the call does not
        // count. With `from` at 4.0 the check begins near sample 189,630, and SilentFor(1.0)
        // judges about 0.7 s. The peak is used because it catches sound of any frequency, and
        // std::min keeps the start inside the vector.
        const auto samples = session_.Recorded();
        const size_t begin = size_t((from + 0.3) * kRecordRate);
        const float peak = Peak({samples.begin() + std::min(begin, samples.size()), samples.end()});
        return peak < 0.01f;
    }

    UserSession session_{Config()};
};

// The steps build on each other: the hand-off needs the player of step 1 still running, and the
// transport buttons then act on the 660 Hz file that was handed over.
TEST_F(UserSessionTest, StartHandOffAndTheTransportButtons) {
    const QString low = Tone("Concert A 440 Hz.wav", 440);
    const QString high = Tone("session_660.wav", 660);

    // The traces share the test's scope and stay active to its end, so a failure in a later step
    // also lists the earlier ones. The last one listed is the step that failed.
    SCOPED_TRACE("step 1: start with a file; shot " + session_.ShotPath("1-started").toStdString());
    ASSERT_TRUE(session_.Start({low}));
    EXPECT_TRUE(session_.WindowAt(kMain)) << "main window not at its configured place";
    EXPECT_TRUE(session_.WindowAt(kEq)) << "equalizer not at its configured place";
    const auto list = session_.WindowAt(kList);
    ASSERT_TRUE(list) << "playlist not at its configured place";
    EXPECT_EQ(list->size(), kListSize);
    ASSERT_TRUE(Hears(440, 0.45, 0));
    // The fade-in: about a quarter of the level half a second after the
    // first sound, and the full level by 2.5 s.
    const auto samples = session_.Recorded();
    // In a linear rise over 2 s, going from 2 to 90 percent of the level takes 0.88 x 2 = 1.76 s,
    // which lies between the two limits. Hears has already found the full level in the recording,
    // so neither search can give -1.
    const double heard = FirstReaching(samples, 440, 0.01);
    const double full = FirstReaching(samples, 440, 0.45);
    EXPECT_GT(full - heard, 1.5) << "no rise over about 2 s";
    EXPECT_LT(full - heard, 3.0);
    const QImage first = session_.Shot("1-started");
    ExpectSkinShown(session_, first, "TavoClassic", kMain, kEq, kList);
    // The picture of the player for the README.
    first.copy(QRect(kMain, QPoint(kList.x() + kListSize.width() - 1, kEq.y() + 115)))
        .save(session_.ShotPath("readme"));
    // The full level is due about 1.8 s after `heard`, so waiting for 3 s gives the display time
    // to reach another second.
    ASSERT_TRUE(WaitUntil([&] { return session_.RecordedSeconds() > heard + 3; }));
    EXPECT_NE(TimePanel(session_.Shot("1-later")), TimePanel(first)) << "time display stands still";

    SCOPED_TRACE("step 2: a second start hands another file over");
    // Taken before the second start, so that no sound of the new file can lie ahead of the
    // searched range.
    const double handOff = session_.RecordedSeconds();
    EXPECT_EQ(session_.SecondStart({high}), 0);
    ASSERT_TRUE(Hears(660, 0.45, handOff));
    {
        const auto after = session_.Recorded();
        // `rising` marks the first trace of the new tone. The old one is measured 0.2 s later, so
        // that the 100 ms window holds nothing from before the switch.
        const double rising = FirstReaching(after, 660, 0.01, handOff);
        // The old tone stops at once.
        EXPECT_LT(Envelope(after, 440, rising + 0.2).front(), 0.01);
        // The handed-over file fades in like the first one, even though the old tone is cut
        // without a fade.
        EXPECT_GT(FirstReaching(after, 660, 0.45, handOff) - rising, 1.5);
    }
    session_.Shot("2-handed-off");

    SCOPED_TRACE("step 4: Stop, Play, Pause and Previous by their buttons");
    // The numbers are left, top, width and height in the main window. The transport buttons stand
    // side by side 23 pixels apart: Previous at 16, Play at 39, Pause at 62, Stop at 85 and Next
    // at 108.
    session_.Click(Button(85, 88, 23, 18));  // StopBtn
    EXPECT_TRUE(SilentFor(1.0)) << "still sounding after Stop";
    const QImage stopped = session_.Shot("4-stopped");
    session_.Click(Button(39, 88, 23, 18));  // PlayBtn
    // Reading the length after the click is enough here, because SilentFor has just shown that no
    // 660 Hz tone precedes it.
    const double played = session_.RecordedSeconds();
    EXPECT_TRUE(Hears(660, 0.4, played));
    // Long enough for the time display to move on.
    ASSERT_TRUE(WaitUntil([&] { return session_.RecordedSeconds() > played + 1.5; }));
    // Pause and Stop are both silent, so the sound cannot tell them apart. The time panel does:
    // after Pause it must differ from the picture taken when stopped.
    session_.Click(Button(62, 88, 23, 18));  // PseBtn
    EXPECT_TRUE(SilentFor(1.0)) << "still sounding after Pause";
    const QImage paused = session_.Shot("4-paused");
    EXPECT_NE(TimePanel(paused), TimePanel(stopped)) << "Pause kept the stopped time";
    session_.Click(Button(39, 88, 23, 18));
    EXPECT_TRUE(Hears(660, 0.4, session_.RecordedSeconds()));
    const double previous = session_.RecordedSeconds();
    session_.Click(Button(16, 88, 23, 18));  // PrevBtn: the only line again
    // The same tone sounds before and after this click, so the search begins half a second later
    // to pass over what was already playing.
    EXPECT_TRUE(Hears(660, 0.4, previous + 0.5));
    session_.Shot("4-previous");
}

// The two files differ in pitch so that the recording shows which line sounds, and how far the two
// overlap during the crossfade.
TEST_F(UserSessionTest, AddFilesFromTheMenuAndCrossfadeToTheNextLine) {
    const QString first = Tone("session_menu_440.wav", 440);
    const QString second = Tone("session_menu_660.ogg", 660);
    SCOPED_TRACE("step 3: Add files through the menu and the file dialog, then Next");
    ASSERT_TRUE(session_.Start({first}));
    ASSERT_TRUE(Hears(440, 0.45, 0));
    // The button's corner is at (5, 3), and the click lands 4 pixels inside it.
    session_.Click(OnMain(5 + 4, 3 + 4));  // LeftTopButton opens the menu
    session_.Shot("3-menu");
    session_.Key("Down Down Return");  // "О программе", "Добавить файлы"
    session_.Shot("3-dialog");
    session_.Type(second);
    session_.Key("Return");
    // The player has three windows of its own and the open dialog is a fourth, so the count
    // returns to three when it closes.
    ASSERT_TRUE(WaitUntil([&] { return session_.Windows().size() == 3; }))
        << "the file dialog stayed open";
    const double next = session_.RecordedSeconds();
    session_.Click(Button(108, 88, 22, 18));  // NextBtn
    ASSERT_TRUE(Hears(660, 0.45, next)) << "Next did not play the added line";
    const auto samples = session_.Recorded();
    const double rising = FirstReaching(samples, 660, 0.02, next);
    // The crossfade: the old tone still sounds, falling, while the new one rises.
    const auto old = Envelope(samples, 440, rising);
    // Entry i of the envelope lies i x 100 ms after `rising`: old[2] is 0.2 s and old[12] 1.2 s
    // into the crossfade. A linear fall from 0.5 over 1 s would leave about 0.4 at the first and
    // nothing at the second. At least 13 entries are needed to read old[12].
    ASSERT_GT(old.size(), 12u);
    EXPECT_GT(old[2], 0.2) << "the old tone stopped instead of fading";
    EXPECT_LT(old[12], 0.05) << "the old tone did not fade out within about 1 s";
    session_.Shot("3-crossfade");
}

TEST_F(UserSessionTest, MainWindowSnapsToTheScreenEdgeAndThePlaylistResizes) {
    ASSERT_TRUE(session_.Start({}));
    // The pointer goes from (250, 107) to (157, 107), which would put the window's left edge at x
    // = 7. Only the snap can bring it to 0, and the unchanged y keeps the top at 100.
    SCOPED_TRACE("step 5: drag the main window near the left edge");
    // Grabbed by the title strip, dropped 7 pixels from the edge.
    session_.Drag(OnMain(150, 7), QPoint(7 + 150, kMain.y() + 7));
    EXPECT_TRUE(WaitUntil([&] {
        return session_.WindowAt({0, kMain.y()}).has_value();
    })) << "no snap to the screen's left edge; shot "
        << session_.ShotPath("5-snapped").toStdString();
    session_.Shot("5-snapped");

    SCOPED_TRACE("step 5: resize the playlist by its grip");
    // The grip is taken 4 pixels inside the bottom right corner, at (671, 328).
    const QPoint grip = kList + QPoint(kListSize.width() - 4, kListSize.height() - 4);
    session_.Drag(grip, grip + QPoint(40, 60));
    const QSize grown = kListSize + QSize(40, 60);
    // The drag of (40, 60) has to give exactly 340 x 292. Searching at kList also requires that
    // the playlist kept its top left corner, both in this resize and when the main window was
    // dragged away from it.
    ASSERT_TRUE(WaitUntil([&] {
        const auto list = session_.WindowAt(kList);
        return list && list->size() == grown;
    })) << "the grip did not resize the playlist";
    const QImage shot = session_.Shot("5-resized");
    const auto corner = SkinCatalogue::PlaylistFrame[3];  // top right, follows the width
    const QImage piece = SkinPart(
        session_, "TavoClassic", "pledit.bmp",
        QRect(corner.Source.Left, corner.Source.Top, corner.Source.Right - corner.Source.Left,
              corner.Source.Bottom - corner.Source.Top));
    // The top right piece is anchored to the width. A frame still drawn for 300 pixels would show
    // it 40 pixels too far left, so a match at the place for 340 proves the redraw.
    const auto place = corner.Destination(grown.width(), grown.height());
    EXPECT_TRUE(ShowsPicture(shot, piece, kList + QPoint(place.Left, place.Top)))
        << "the frame was not redrawn at the new size";
}

TEST_F(UserSessionTest, ChoosingTheOtherSkinRepaintsAllThreeWindows) {
    ASSERT_TRUE(session_.Start({}));
    SCOPED_TRACE("step 6: the skin submenu; shot " + session_.ShotPath("6-amber").toStdString());
    session_.Click(OnMain(5 + 4, 3 + 4));
    // "О программе", "Добавить файлы", "Сохранить список...", "Обложки",
    // then its first item: the skins are listed by name, so TavoAmber comes
    // before TavoClassic.
    session_.Key("Down Down Down Down Right Return");
    // A new shot is taken at each try under the same name, so the picture left behind shows the
    // last state seen. The main window's title strip serves as the signal that the skin has
    // changed.
    ASSERT_TRUE(WaitUntil([&] {
        const QImage shot = session_.Shot("6-amber");
        return ShowsPicture(shot, SkinPart(session_, "TavoAmber", "top.bmp", QRect(15, 0, 228, 15)),
                            OnMain(15, 0));
    })) << "the main window kept the old skin";
    // The wait looked at the main window alone; this checks the equalizer and the playlist as
    // well.
    ExpectSkinShown(session_, session_.Shot("6-amber"), "TavoAmber", kMain, kEq, kList);
}

// The tone has amplitude 0.05 instead of the usual 0.5, to leave room for the boost: 15 dB takes
// 0.05 to about 0.28, but would take 0.5 to 2.8, far beyond full scale.
TEST_F(UserSessionTest, EqualizerRaisesTheOneKilohertzBand) {
    const QString tone =
        QString::fromStdString(MakeTone("session_eq_1000.wav", 30, 1000, 0.05, "-ac 2 -ar 44100"));
    SCOPED_TRACE("step 7: the equalizer on, the 1 kHz band raised");
    ASSERT_TRUE(session_.Start({tone}));
    // The reference level is read at 2.5 s, past the fade-in of about 2 s. Waiting for 3 s makes
    // sure that a whole window from there on is recorded.
    ASSERT_TRUE(WaitUntil([&] { return session_.RecordedSeconds() > 3; }));
    const auto before = Envelope(session_.Recorded(), 1000, 2.5);
    ASSERT_FALSE(before.empty());
    const double flat = before.front();
    EXPECT_NEAR(flat, 0.05, 0.01);
    // The button's corner is at (10, 10) in the equalizer, and (12, 6) is a point inside it.
    session_.Click(kEq + QPoint(10 + 12, 10 + 6));  // EqOnOffButton
    // The fifth slider (1 kHz): its thumb from the middle to the top.
    const int left = 79 + 18 * 4 + 7;
    // Sliders are 18 pixels apart, so the fifth has index 4 and `left` is 79 + 72 + 7 = 158. The
    // pointer travels from y 68 to y 27, beyond the slider's upper end, so that the thumb reaches
    // its last position.
    session_.Drag(kEq + QPoint(left, 37 + 31), kEq + QPoint(left, 37 - 10));
    const double raised = session_.RecordedSeconds();
    // 0.2 lies between the flat 0.05 and the expected 0.28, so it is reached only when the band is
    // well up.
    ASSERT_TRUE(Hears(1000, 0.2, raised)) << "the band did not raise the tone";
    const double reached = FirstReaching(session_.Recorded(), 1000, 0.2, raised);
    // The final level is read 0.5 s after the limit was crossed, when the drag is over. The wait
    // of 0.7 s leaves room for the complete 100 ms window that starts there.
    ASSERT_TRUE(WaitUntil([&] { return session_.RecordedSeconds() > reached + 0.7; }));
    const auto after = Envelope(session_.Recorded(), 1000, reached + 0.5);
    ASSERT_FALSE(after.empty());
    // +15 dB is 5.6 times the amplitude.
    EXPECT_NEAR(20 * std::log10(after.front() / flat), 15, 1.5);
    session_.Shot("7-equalizer");
}

TEST_F(UserSessionTest, ListKeptAcrossACloseAndStartResumesTheCurrentLine) {
    const QString first = Tone("session_kept_440.wav", 440);
    const QString second = Tone("session_kept_660.ogg", 660);
    const QString list = QFileInfo(first).dir().filePath("session_kept.m3u8");
    {
        // The inner block closes the file, and so flushes it, before the player is started with
        // it.
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\n" + QFile::encodeName(first) + "\n" + QFile::encodeName(second) +
                   "\n");
    }
    SCOPED_TRACE("a playlist file on the command line, Next, then the close");
    ASSERT_TRUE(session_.Start({list}));
    ASSERT_TRUE(Hears(440, 0.45, 0)) << "the playlist's first entry did not play";
    const double next = session_.RecordedSeconds();
    session_.Click(Button(108, 88, 22, 18));  // NextBtn
    ASSERT_TRUE(Hears(660, 0.45, next)) << "Next did not play the playlist's second entry";
    // The position is saved at the close, so the second line has to play for a while first to give
    // a value clearly different from 0.
    ASSERT_TRUE(WaitUntil([&] { return session_.RecordedSeconds() > next + 2.5; }));
    session_.Click(OnMain(264 + 4, 3 + 4));  // CseBtn
    ASSERT_TRUE(session_.WaitForExit()) << "the close button did not end the player";
    QFile kept(QFileInfo(session_.Folder().Config()).dir().filePath("playlist.m3u8"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the close kept no list";
    const QByteArray text = kept.readAll();
    // Lines are counted from 0, so 1 is the second entry, the one Next moved to.
    EXPECT_TRUE(text.contains("#TAVO-CURRENT:1\n")) << text.constData();
    EXPECT_TRUE(text.contains(QFile::encodeName(first))) << text.constData();
    EXPECT_TRUE(text.contains(QFile::encodeName(second))) << text.constData();
    // The marker is 15 characters long, so `at` points to the first digit, and the number runs to
    // the end of that line. Text that is not a number converts to 0 and fails the lower limit.
    const qsizetype at = text.indexOf("#TAVO-POSITION:") + 15;
    const double position = text.mid(at, text.indexOf('\n', at) - at).toDouble();
    // About 2.5 s were played, so the position has to be in seconds: the same time in
    // milliseconds, 2500, would fail the upper limit.
    EXPECT_GT(position, 1.5) << text.constData();
    EXPECT_LT(position, 20.0) << text.constData();

    SCOPED_TRACE("the next start is stopped on the same line; Play resumes it");
    // The same session is started again without arguments, so the list can come only from what the
    // close kept in the player's folder.
    ASSERT_TRUE(session_.Start({}));
    EXPECT_TRUE(SilentFor(1.0)) << "the kept list started playing by itself";
    const double play = session_.RecordedSeconds();
    session_.Click(Button(39, 88, 23, 18));  // PlayBtn
    // 660 Hz identifies the second entry; a restart at the top of the list would give 440 Hz.
    EXPECT_TRUE(Hears(660, 0.45, play)) << "Play did not resume the current line";
    session_.Shot("kept-list-resumed");
}

TEST_F(UserSessionTest, CloseSavesAndFadesRestartRestoresEscSavesNothing) {
    const QString tone = Tone("session_close_440.wav", 440);
    SCOPED_TRACE("step 8: the close button");
    ASSERT_TRUE(session_.Start({tone}));
    ASSERT_TRUE(Hears(440, 0.45, 0));
    // Move the main window by its title strip so that the saved place is new.
    const QPoint moved = kMain + QPoint(-40, -30);
    // The pointer moves by (-40, -30), the same shift as in `moved`, and takes the window to (60,
    // 70). Both values are well away from the screen's edges, where the window would snap.
    session_.Drag(OnMain(150, 7), OnMain(110, -23));
    ASSERT_TRUE(WaitUntil([&] { return session_.WindowAt(moved).has_value(); }))
        << "the title strip did not move the window";
    const double closing = session_.RecordedSeconds();
    session_.Click(moved + QPoint(264 + 4, 3 + 4));  // CseBtn
    ASSERT_TRUE(session_.WaitForExit()) << "the close button did not end the player";
    // Read after the exit, so the recording holds the whole fade.
    const auto samples = session_.Recorded();
    // The fade: 1 percent every 10 ms, so still about half the level 0.5 s in.
    const auto fade = Envelope(samples, 440, closing);
    // The fade is timed between 0.4 and 0.15, which are 80 and 30 percent of the tone's 0.5. Each
    // envelope entry is 100 ms, so the distance between the two divided by 10 is in seconds. If
    // the level never falls below 0.4, both searches end at fade.end() and the assertion below
    // fails.
    const auto falling = std::find_if(fade.begin(), fade.end(), [](double a) { return a < 0.4; });
    // The last tenth of a second of the fade may still be in the output's
    // buffer when the player ends.
    const auto silent = std::find_if(falling, fade.end(), [](double a) { return a < 0.15; });
    std::string levels;
    for (double a : fade) {
        levels += std::to_string(a).substr(0, 5) + ' ';
    }
    ASSERT_NE(silent, fade.end()) << "the output did not fade to silence: " << levels;
    // From 80 to 30 percent of the level at 1 percent per 10 ms: 0.5 s.
    EXPECT_GT(double(silent - falling) / 10, 0.35) << "the close cut the sound instead of fading";
    EXPECT_LT(double(silent - falling) / 10, 1.2);
    QFile saved(session_.Folder().Config());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // These bytes are kept to the end of the test, where the file must still be identical after
    // Esc.
    const QByteArray text = saved.readAll();
    saved.close();
    EXPECT_TRUE(text.contains(QStringLiteral("PosX=%1").arg(moved.x()).toUtf8()))
        << text.constData();
    EXPECT_TRUE(text.contains(QStringLiteral("PosY=%1").arg(moved.y()).toUtf8()))
        << text.constData();
    EXPECT_TRUE(text.contains("Skin=")) << text.constData();
    // Config() writes no RandomPlay, so finding it shows that the player itself wrote the file.
    EXPECT_TRUE(text.contains("RandomPlay=0")) << text.constData();

    SCOPED_TRACE("step 8: a restart restores the places");
    ASSERT_TRUE(session_.Start({}));
    EXPECT_TRUE(session_.WindowAt(moved)) << "main window not restored";
    // Only the main window was dragged, so the other two are expected at their configured places.
    ExpectSkinShown(session_, session_.Shot("8-restarted"), "TavoClassic", moved, kEq, kList);

    SCOPED_TRACE("step 8: Esc ends at once and saves nothing");
    // This moves the window to (80, 90), so there is a change to lose: a save on Esc would replace
    // the stored (60, 70).
    session_.Drag(moved + QPoint(150, 7), moved + QPoint(170, 27));
    ASSERT_TRUE(WaitUntil([&] { return session_.WindowAt(moved + QPoint(20, 20)).has_value(); }));
    session_.Click(moved + QPoint(20, 20) + QPoint(150, 7));  // focus the main window
    session_.Key("Escape");
    ASSERT_TRUE(session_.WaitForExit()) << "Esc did not end the player";
    QFile after(session_.Folder().Config());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), text);
}

TEST_F(UserSessionTest, StartJustAfterACloseBecomesThePlayerAndPlaysItsFile) {
    ASSERT_TRUE(session_.Start({Tone("session_closing_440.wav", 440)}));
    ASSERT_TRUE(Hears(440, 0.2, 0));
    // The new start has to fall between the saving of the settings and the end of the old process,
    // while the old player is still fading out.
    session_.Click(OnMain(264 + 4, 3 + 4));  // CseBtn
    // The close's first step writes the settings; the fade follows.
    ASSERT_TRUE(WaitUntil([&] {
        QFile saved(session_.Folder().Config());
        return saved.open(QIODevice::ReadOnly) && saved.readAll().contains("RandomPlay=");
    })) << "the close did not begin";

    // The second player is run by hand, because it has to stay alive beside the closing one and be
    // watched. It uses the same folder and display, but records to a file of its own, so that the
    // two outputs do not mix.
    const PlayerFolder& folder = session_.Folder();
    const QString recording = folder.Recording() + ".next";
    QProcessEnvironment env = folder.Environment(true);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", qEnvironmentVariable("TAVO_TEST_DISPLAY"));
    env.insert("SDL_DISKAUDIOFILE", recording);
    // The first player has already painted, so its marker must go before the new start for the
    // later check to speak of the new one.
    QFile::remove(folder.PaintMarker());
    QProcess next;
    next.setProcessEnvironment(env);
    next.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    next.start(folder.Binary(), {Tone("session_after_close_660.wav", 660)});
    ASSERT_TRUE(next.waitForStarted(kGuardMs));
    // The file is read afresh at each try. While it cannot be opened there are no samples, and the
    // answer is false.
    const auto heard = [&] {
        QFile file(recording);
        const auto samples = LeftChannel(file.open(QIODevice::ReadOnly) ? file.readAll() : "");
        return !WindowsWith(samples, {660}, 0.2).empty();
    };
    // The wait also ends when the new process exits, so an early end fails quickly instead of
    // using up the limit. The second heard() then decides, since an exit alone also satisfies the
    // wait.
    EXPECT_TRUE(WaitUntil([&] { return heard() || next.state() == QProcess::NotRunning; }) &&
                heard())
        << "the start after the close did not play its file";
    EXPECT_TRUE(QFile::exists(folder.PaintMarker())) << "the start after the close shows nothing";
    EXPECT_TRUE(session_.WaitForExit()) << "the closing player did not end";
    EXPECT_EQ(next.state(), QProcess::Running) << "the new player ended with the old one";
    // session_ knows nothing of this process, so the test has to end it itself.
    next.kill();
    next.waitForFinished(5000);
}

}  // namespace
}  // namespace tavo::testing
