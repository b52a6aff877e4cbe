// The rows of the playlist: the normal, playing and selected looks painted
// from the bundled skins' row bitmaps, a fitted long title, FitText, a skin
// switch and row bitmaps that have gone.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>

#include "play_list_fixture.h"
#include "playlist/track_list.h"
#include "playlistwindow/row_texts.h"
#include "support/audio_fixtures.h"
#include "support/bundled_skin.h"
#include "support/playback_state_testing.h"

namespace tavo::playlist {
namespace {

using testing::LoadBundled;
using testing::PlayListFixture;

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kLineTwoBlue = qRgb(198, 225, 255);

// Every pixel of `icon` at the row's top left corner.
void ExpectIcon(const QImage& row, const QImage& icon, const char* what) {
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            ASSERT_EQ(row.pixel(x, y), icon.pixel(x, y)) << what << " at " << x << "," << y;
}

// How many pixels of `area` of the row show `colour`.
int CountColour(const QImage& row, const QRect& area, QRgb colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += row.pixel(x, y) == colour ? 1 : 0;
    return count;
}

// The two right edge columns are the slice 18 ... 20 of the bitmap; the
// columns just left of them come from the stretched middle 3 ... 18.
void ExpectRowBackground(const QImage& row, const QImage& bitmap, const char* what) {
    const int w = row.width();
    for (int y = 0; y < 30; ++y) {
        ASSERT_EQ(row.pixel(w - 2, y), bitmap.pixel(18, y)) << what << " row " << y;
        ASSERT_EQ(row.pixel(w - 1, y), bitmap.pixel(19, y)) << what << " row " << y;
    }
    // Below the duration and right of Line2, nothing covers the middle.
    for (int y = 16; y < 30; ++y)
        for (int x = w - 12; x < w - 2; ++x) {
            bool found = false;
            for (int sx = 3; sx < 18 && !found; ++sx)
                found = row.pixel(x, y) == bitmap.pixel(sx, y);
            ASSERT_TRUE(found) << what << " middle at " << x << "," << y;
        }
}

class RowLooksTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RowLooksTest, NormalPlayingAndSelectedRowsShowTheirBitmapsAndColours) {
    const char* skin = GetParam();
    PlayListFixture f(skin);
    f.AddFiles(3);
    engine::PlaybackStateTesting::SetCurrentTrack(f.transport, 1);
    f.window->ListBox->setCurrentRow(2);
    const int w = f.window->ListBox->width();
    const QRect lineOne(32, 0, w - 32 - 60, 14);
    const QRect lineTwo(32, 15, 150, 15);

    const QImage normal = f.RenderRow(0);
    ASSERT_EQ(normal.size(), QSize(w, 30));
    ExpectIcon(normal, LoadBundled(skin, "song.bmp"), "song.bmp");
    EXPECT_GT(CountColour(normal, lineOne, kWhite), 20);
    EXPECT_GT(CountColour(normal, lineTwo, kLineTwoBlue), 20);
    EXPECT_EQ(CountColour(normal, QRect(30, 0, 2, 30), kBlack), 60);
    EXPECT_EQ(CountColour(normal, QRect(w - 12, 16, 12, 14), kBlack), 12 * 14);

    const QImage playing = f.RenderRow(1);
    ExpectIcon(playing, LoadBundled(skin, "song1.bmp"), "song1.bmp");
    ExpectRowBackground(playing, LoadBundled(skin, "item.bmp"), "item.bmp");
    EXPECT_GT(CountColour(playing, lineOne, kWhite), 20);
    // Line1 was not shortened, so Line2 is white.
    EXPECT_GT(CountColour(playing, lineTwo, kWhite), 20);
    EXPECT_EQ(CountColour(playing, lineTwo, kLineTwoBlue), 0);

    const QImage selected = f.RenderRow(2);
    ExpectIcon(selected, LoadBundled(skin, "song2.bmp"), "song2.bmp");
    ExpectRowBackground(selected, LoadBundled(skin, "itemselect.bmp"), "itemselect.bmp");
    EXPECT_GT(CountColour(selected, lineOne, kBlack), 20);
    EXPECT_GT(CountColour(selected, lineTwo, kWhite), 20);

    // The playing row, once selected, looks selected.
    f.window->ListBox->setCurrentRow(1);
    ExpectIcon(f.RenderRow(1), LoadBundled(skin, "song2.bmp"), "selected playing row");
    ExpectIcon(f.RenderRow(2), LoadBundled(skin, "song.bmp"), "deselected row");
}

INSTANTIATE_TEST_SUITE_P(Skins, RowLooksTest, ::testing::Values("TavoClassic", "TavoAmber"));

// Columns of the row's first text line that show `colour`, left to right.
std::vector<int> ColumnsWith(const QImage& row, QRgb colour) {
    std::vector<int> columns;
    for (int x = 32; x < row.width(); ++x)
        for (int y = 0; y < 14; ++y)
            if (row.pixel(x, y) == colour) {
                columns.push_back(x);
                break;
            }
    return columns;
}

TEST(Rows, LongTitleEndsInDotsWithTheDurationAtTheRightEdge) {
    PlayListFixture f;
    const std::string title(60, 'W');
    const QString file = QString::fromStdString(tavo::testing::MakeTone(
        "long_title.ogg", 1.0, 440, 0.5, "-metadata artist=Band -metadata title=" + title));
    f.tracks.AddTrack(file, 0);
    engine::PlaybackStateTesting::SetCurrentTrack(f.transport, 0);
    ASSERT_EQ(f.tracks.Count(), 1);
    const QString line = f.tracks.Lines()[0];
    const int w = f.window->ListBox->width();
    QFont bold = f.window->ListBox->font();
    bold.setBold(true);
    const int durationWidth = QFontMetrics(bold).horizontalAdvance(f.tracks.Tracks[0].Duration);

    const QImage row = f.RenderRow(0);
    const std::vector<int> white = ColumnsWith(row, kWhite);
    ASSERT_FALSE(white.empty());
    // The duration ends 15 pixels from the right edge (give or take the
    // glyph's side bearing); a gap separates it from the shortened title.
    EXPECT_GE(white.back(), w - 15 - 5);
    EXPECT_LT(white.back(), w - 15);
    int widestGap = 0;
    for (size_t i = 1; i < white.size(); ++i)
        widestGap = std::max(widestGap, white[i] - white[i - 1]);
    EXPECT_GT(widestGap, 8);
    // Shortened titles switch the playing row's second line to light blue.
    EXPECT_GT(CountColour(row, QRect(32, 15, 150, 15), kLineTwoBlue), 20);

    const QString fitted = f.window->FitText(line, w - durationWidth - 60);
    EXPECT_TRUE(fitted.endsWith("...")) << fitted.toStdString();
    EXPECT_TRUE(line.startsWith(fitted.chopped(3)));
}

TEST(Rows, TextsFollowTheRowWidthAndTheLine) {
    PlayListFixture f;
    f.window->setGeometry(0, 0, 275, 200);
    const QString file = QString::fromStdString(
        tavo::testing::MakeTone("wide_title.ogg", 1.0, 440, 0.5,
                                "-metadata artist=Band -metadata title=" + std::string(20, 'W')));
    f.tracks.AddTrack(file, 0);
    engine::PlaybackStateTesting::SetCurrentTrack(f.transport, 0);
    const QRect lineTwo(32, 15, 150, 15);
    // Shortened in a narrow window: the playing row's Line2 is light blue.
    EXPECT_GT(CountColour(f.RenderRow(0), lineTwo, kLineTwoBlue), 20);
    // Wide enough for the whole title: white.
    f.window->resize(780, 200);
    EXPECT_EQ(CountColour(f.RenderRow(0), lineTwo, kLineTwoBlue), 0);
    f.window->resize(275, 200);
    EXPECT_GT(CountColour(f.RenderRow(0), lineTwo, kLineTwoBlue), 20);
    // The list emptied and filled again: line 1 shows the new track.
    f.tracks.ClearLines();
    f.AddFiles(1);
    EXPECT_EQ(CountColour(f.RenderRow(0), lineTwo, kLineTwoBlue), 0);
}

struct FitCase {
    const char* name;
    QString text;
    // The width allowed: that of `fitsIn` in the measuring font, minus `less`.
    QString fitsIn;
    int less;
    QString fitted;
};

class FitTextTest : public ::testing::TestWithParam<FitCase> {};

QFont BoldListFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setBold(true);
    return font;
}

TEST_P(FitTextTest, ShortensByThreeCharactersAndAppendsDots) {
    const FitCase& c = GetParam();
    const TextFitter fitter(BoldListFont());
    const int width = QFontMetrics(fitter.Font()).horizontalAdvance(c.fitsIn) - c.less;
    EXPECT_EQ(fitter.FitText(c.text, width), c.fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FitTextTest,
    ::testing::Values(FitCase{"FitsAsItIs", "Band - Song", "Band - Song", 0, "Band - Song"},
                      FitCase{"ThreeOff", "ABCDEFGHI", "ABCDEF", 0, "ABCDEF..."},
                      FitCase{"SixOff", "ABCDEFGHI", "ABCDEF", 1, "ABC..."},
                      FitCase{"CyrillicThreeOff", QString::fromUtf8("Песня про"),
                              QString::fromUtf8("Песня "), 0, QString::fromUtf8("Песня ...")},
                      FitCase{"StopsBelowFourWithoutDots", "ABCDEFG", "", 0, "A"},
                      FitCase{"FourCharactersGoToOne", "ABCD", "", 0, "A"},
                      FitCase{"ThreeCharactersStay", "ABC", "", 0, "ABC"},
                      FitCase{"BlankStays", " \t ", "", 0, " \t "},
                      FitCase{"EmptyStays", "", "", 0, ""},
                      FitCase{"SurrogatePairsStayWhole",
                              QString::fromUtf8("\U0001D11E\U0001D11E\U0001D11E"
                                                "\U0001D11E\U0001D11E"),
                              "", 0, QString::fromUtf8("\U0001D11E\U0001D11E")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FitText, LongTitlesAreMeasuredInTheFontTheRowDrawsAndNeverReachTheDuration) {
    PlayListFixture f;
    const QFont& drawn = f.window->ListBox->font();
    EXPECT_EQ(QFontInfo(drawn).family(), "Tahoma");
    QFont bold = drawn;
    bold.setBold(true);
    RowTexts texts(bold, drawn);
    EXPECT_EQ(QFontInfo(texts.Fitter().Font()).family(), "Tahoma");
    EXPECT_TRUE(texts.Fitter().Font().bold());
    const QFontMetrics metrics(bold);
    TMusicInfo track;
    track.Duration = QStringLiteral("00:08");
    for (int n = 0; n < 10; ++n) {
        const QString line =
            QStringLiteral("1. An Equally Long Artist %1 - A Title as Long").arg(n);
        const RowText& row = texts.For(n, line, track, 250);
        ASSERT_TRUE(row.Shortened) << line.toStdString();
        // The drawn title ends at least the width of "..." before the
        // 60 pixels that part it from the duration.
        const int titleRight = metrics.horizontalAdvance(row.LineOne.text());
        EXPECT_LE(titleRight, row.DurationX + 15 - 60 + metrics.horizontalAdvance("..."))
            << row.LineOne.text().toStdString();
        EXPECT_LT(titleRight, row.DurationX) << row.LineOne.text().toStdString();
    }
}

TEST(Rows, SkinSwitchShowsAtTheNextRepaint) {
    PlayListFixture f("TavoClassic");
    f.AddFiles(1);
    engine::PlaybackStateTesting::SetCurrentTrack(f.transport, 1);  // past the list: no row plays
    ExpectIcon(f.RenderRow(0), LoadBundled("TavoClassic", "song.bmp"), "classic");
    f.skinDir.Set(testing::BundledSkin("TavoAmber"));
    ExpectIcon(f.RenderRow(0), LoadBundled("TavoAmber", "song.bmp"), "amber");
}

TEST(Rows, RowBitmapsGoneAfterTheSkinWasAppliedLeaveThemOut) {
    QTemporaryDir dir;
    ASSERT_TRUE(tavo::testing::CopyBundledSkin(dir.path()));
    PlayListFixture f;
    f.skinDir.Set(dir.path());
    f.window->LayoutFrame();
    f.AddFiles(2);
    engine::PlaybackStateTesting::SetCurrentTrack(f.transport, 0);
    f.window->ListBox->setCurrentRow(1);
    for (const char* file : {"item.bmp", "song1.bmp", "song2.bmp", "itemselect.bmp"})
        ASSERT_TRUE(QFile::remove(dir.filePath(file)));
    QFile::remove(dir.filePath("song.bmp"));
    ASSERT_TRUE(QFile(dir.filePath("song.bmp")).open(QIODevice::WriteOnly));  // not a bitmap
    f.window->LayoutFrame();  // what applying the skin again ends with

    // The playing row keeps the normal look; the selected row is white.
    const QImage playing = f.RenderRow(0);
    EXPECT_EQ(CountColour(playing, QRect(0, 0, 30, 30), kBlack), 900);
    EXPECT_EQ(playing.pixel(playing.width() - 1, 29), kBlack);
    const QImage selected = f.RenderRow(1);
    EXPECT_EQ(CountColour(selected, QRect(0, 0, 30, 30), kWhite), 900);
}

}  // namespace
}  // namespace tavo::playlist
