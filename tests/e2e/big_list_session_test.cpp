// A library of 100,000 lines on the real player in a real X server: the lines
// show at once, and while they are being measured the windows answer clicks,
// keys, a drag of the scroll thumb and second starts, and the current line
// plays and advances. The player runs on two cores, the smallest machine it
// is built for: measuring 100,000 files there lasts long enough that every
// check below falls within it, which the list kept at the close shows.

#include <gtest/gtest.h>
#include <sched.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "support/audio_fixtures.h"
#include "tone_analysis.h"
#include "user_session.h"

namespace tavo::testing {
namespace {

constexpr int kLines = 100000;
constexpr QPoint kMain{100, 100};
constexpr QPoint kList{375, 100};
constexpr QSize kListSize{300, 232};
// The list inside the playlist window, and its rows.
constexpr QPoint kRows = kList + QPoint(25, 20);
constexpr int kRowHeight = 30;
// The skinned scroll bar: 19 pixels left of the window's right edge.
constexpr int kScrollBarX = kList.x() + kListSize.width() - 19 + 4;

QByteArray Config() {
    return QStringLiteral(
               "[Main]\nSkin=Skins/TavoClassic/\nPosX=%1\nPosY=%2\n[Eq]\nPosX=100\n"
               "PosY=216\n[PlayList]\nPosX=%3\nPosY=%4\nWidth=%5\nHeight=%6\n")
        .arg(kMain.x())
        .arg(kMain.y())
        .arg(kList.x())
        .arg(kList.y())
        .arg(kListSize.width())
        .arg(kListSize.height())
        .toUtf8();
}

// Keeps this process, and the player it starts, on at most two of its cores.
bool UseTwoCores() {
    cpu_set_t mine;
    CPU_ZERO(&mine);
    if (sched_getaffinity(0, sizeof(mine), &mine) != 0)
        return false;
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &mine)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    return taken > 0 && sched_setaffinity(0, sizeof(two), &two) == 0;
}

// A playlist of kLines entries naming three short tones in turn.
QString WriteBigList(const QStringList& tones) {
    const QString path = QFileInfo(tones.front()).dir().filePath("big_list_100k.m3u8");
    QByteArray text("#EXTM3U\n");
    text.reserve(kLines * (tones.front().size() + 2));
    for (int line = 0; line < kLines; ++line)
        text += QFile::encodeName(tones[line % tones.size()]) + '\n';
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    return path;
}

QImage SkinBitmap(const UserSession& session, const char* file) {
    return QImage(session.Folder().AppDir() + "Skins/TavoClassic/" + file);
}

QPoint Row(int row) {
    return kRows + QPoint(0, row * kRowHeight);
}

TEST(BigListSession, AHundredThousandLinesShowAtOnceAndThePlayerAnswersWhileTheyAreMeasured) {
    UserSession session(Config());
    if (!session.HasDisplay())
        GTEST_SKIP() << "TAVO_TEST_DISPLAY names no X server (scripts/test starts Xvfb)";
    ASSERT_TRUE(UseTwoCores());
    const QStringList tones{
        QString::fromStdString(MakeTone("big_list_440.mp3", 2.0, 440, 0.5, "-ac 2 -ar 44100")),
        QString::fromStdString(MakeTone("big_list_660.ogg", 2.0, 660, 0.5, "-ac 2 -ar 44100")),
        QString::fromStdString(MakeTone("big_list_880.wav", 2.0, 880, 0.5, "-ac 2 -ar 44100"))};
    for (const QString& tone : tones)
        ASSERT_FALSE(tone.isEmpty());
    const QString list = WriteBigList(tones);
    ASSERT_FALSE(list.isEmpty());
    const QImage song = SkinBitmap(session, "song.bmp");
    const QImage selected = SkinBitmap(session, "song2.bmp");
    ASSERT_FALSE(song.isNull());
    ASSERT_FALSE(selected.isNull());

    SCOPED_TRACE("start with the list; shot " + session.ShotPath("big-1-shown").toStdString());
    ASSERT_TRUE(session.Start({list}));
    // Mapped windows paint a moment later; the rows come with the first paint.
    QImage shown;
    EXPECT_TRUE(WaitUntil([&] {
        shown = session.Shot("big-1-shown");
        return ShowsPicture(shown, song, Row(3)) && ShowsPicture(shown, song, Row(4));
    })) << "no lines in rows 3 and 4";

    SCOPED_TRACE("second starts are answered");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(session.SecondStart({}), 0) << "second start " << i << " got no answer";

    SCOPED_TRACE("a drag of the thumb to the end; shot " +
                 session.ShotPath("big-2-end").toStdString());
    const QRect bar(kScrollBarX - 4, kRows.y(), 9, kListSize.height() - 58);
    session.Drag(QPoint(kScrollBarX, bar.top() + 4), QPoint(kScrollBarX, bar.bottom() + 20));
    ASSERT_TRUE(WaitUntil([&] {
        const QImage now = session.Shot("big-2-end");
        return now.copy(bar) != shown.copy(bar) && ShowsPicture(now, song, Row(1));
    })) << "the thumb did not move or the list shows no lines after it";

    SCOPED_TRACE("a click selects a line, a key the next; shot " +
                 session.ShotPath("big-3-keys").toStdString());
    session.Click(Row(1) + QPoint(100, kRowHeight / 2));
    EXPECT_TRUE(WaitUntil([&] {
        return ShowsPicture(session.Shot("big-3-keys"), selected, Row(1));
    })) << "the click selected nothing";
    session.Key("Down");
    EXPECT_TRUE(WaitUntil([&] {
        const QImage now = session.Shot("big-3-keys");
        return ShowsPicture(now, selected, Row(2)) && ShowsPicture(now, song, Row(1));
    })) << "Down did not move the selection";

    SCOPED_TRACE("the current line plays and advances");
    const auto hears = [&](double freq) {
        return WaitUntil([&] { return FirstReaching(session.Recorded(), freq, 0.3) >= 0; });
    };
    EXPECT_TRUE(hears(440)) << "the first line did not play";
    EXPECT_TRUE(hears(660)) << "the list did not advance to its second line";
    EXPECT_TRUE(hears(880)) << "the list did not advance to its third line";
    EXPECT_EQ(session.SecondStart({}), 0) << "no answer while the third line plays";

    SCOPED_TRACE("the close keeps every line, and some were not measured yet");
    session.Click(kMain + QPoint(264 + 4, 3 + 4));  // CseBtn
    ASSERT_TRUE(session.WaitForExit()) << "the close button did not end the player";
    QFile kept(QFileInfo(session.Folder().Config()).dir().filePath("playlist.m3u8"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the close kept no list";
    int entries = 0;
    int unmeasured = 0;
    int current = -1;
    for (const QByteArray& line : kept.readAll().split('\n')) {
        if (line.startsWith("#EXTINF:-1,"))
            ++unmeasured;
        else if (line.startsWith("#TAVO-CURRENT:"))
            current = line.mid(14).toInt();
        else if (!line.isEmpty() && !line.startsWith('#'))
            ++entries;
    }
    RecordProperty("unmeasured_at_close", unmeasured);
    EXPECT_EQ(entries, kLines);
    EXPECT_GE(current, 2) << "the current line did not advance";
    EXPECT_GT(unmeasured, 0) << "measuring had ended before the checks: they prove nothing";
    EXPECT_LT(unmeasured, kLines);
}

}  // namespace
}  // namespace tavo::testing
