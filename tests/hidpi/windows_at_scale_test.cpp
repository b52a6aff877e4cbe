// The three windows at a display scale of 2 or 3 (QT_SCALE_FACTOR, set by the
// test's registration): each grab is the scale times its size in skin
// pixels; the bundled skins' native pictures appear unchanged at their
// places; a skin of 1x pictures only shows every skin pixel as a whole block.

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>

#include "engine/stream_player.h"
#include "equalizer/eq_form.h"
#include "main_window_fixture.h"
#include "platform/display_scale.h"
#include "playlistwindow/tavo_play_list.h"
#include "skins/skin_bitmap.h"
#include "support/classic_test_skin.h"
#include "visualization/frame_pixels.h"

namespace tavo::mainwindow::testing {
namespace {

int Scale() {
    return platform::DisplayScale();
}

class WindowsAtScaleTest : public MainWindowTest {
  protected:
    QImage Native(const QString& skin, const QString& file) const {
        return SkinBitmap(skin, skins::ScaledFileName(file, Scale()));
    }
};

TEST_F(WindowsAtScaleTest, TheScaleComesFromQt) {
    ASSERT_GE(Scale(), 2) << "run with QT_SCALE_FACTOR=2 or 3";
}

TEST_F(WindowsAtScaleTest, GrabsAreScaleTimesTheirSize) {
    Make();
    for (QWidget* window : {static_cast<QWidget*>(&Form()), static_cast<QWidget*>(App().PlayList()),
                            static_cast<QWidget*>(App().EqForm())}) {
        const QImage shown = Shot(*window);
        EXPECT_EQ(shown.size(), window->size() * Scale()) << window->metaObject()->className();
    }
}

// The bundled skins' native pictures, device pixel for device pixel, where
// the windows show them.
TEST_F(WindowsAtScaleTest, NativePicturesAppearUnchangedAtTheirPlaces) {
    const int s = Scale();
    for (const QString skin : {"TavoClassic", "TavoAmber"}) {
        SCOPED_TRACE(skin.toStdString());
        Make(skin);
        const QImage main = Shot(Form());
        const QImage cbuttons = Native(skin, "cbuttons.bmp");
        const QImage titlebar = Native(skin, "titlebar.bmp");
        const QImage mainBmp = Native(skin, "main.bmp");
        const QImage top = Native(skin, "top.bmp");
        const QImage volume1 = Native(skin, "volume1.bmp");
        struct Piece {
            const char* what;
            QRect area;  // in skin pixels of the window
            const QImage& bitmap;
            QPoint source;  // in skin pixels of the bitmap
        };
        const Piece pieces[] = {
            {"PlayBtn", {39, 88, 23, 18}, cbuttons, {23, 0}},
            {"NextBtn", {108, 88, 22, 18}, cbuttons, {92, 0}},
            {"CseBtn", {264, 3, 9, 9}, titlebar, {18, 0}},
            {"title strip", {20, 0, 200, 3}, top, {20, 0}},
            {"background", {0, 107, 275, 9}, mainBmp, {0, 107}},
            {"VolumeBar", {140, 62, 100, 13}, volume1, {0, 0}},
        };
        for (const Piece& p : pieces) {
            EXPECT_TRUE(SamePixels(main, QRect(p.area.topLeft() * s, p.area.size() * s), p.bitmap,
                                   p.source * s))
                << p.what;
        }
        const QImage eq = Shot(*App().EqForm());
        EXPECT_TRUE(SamePixels(eq, QRect(0, 0, 275 * s, 10 * s), Native(skin, "eqmain.bmp"), {}))
            << "equalizer background";
        const QImage playList = Shot(*App().PlayList());
        EXPECT_TRUE(
            SamePixels(playList, QRect(0, 0, 25 * s, 20 * s), Native(skin, "pledit.bmp"), {}))
            << "playlist's top left corner";
        app_.reset();
    }
}

// A skin switch brings the new skin's native pictures.
TEST_F(WindowsAtScaleTest, SkinSwitchBringsTheNewSkinsNativePictures) {
    const int s = Scale();
    TTavoForm& form = Make("TavoClassic");
    form.ApplySkin(SkinFolder("TavoAmber"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(SamePixels(Shot(form), QRect(QPoint(39, 88) * s, QSize(23, 18) * s),
                           Native("TavoAmber", "cbuttons.bmp"), QPoint(23, 0) * s))
        << "PlayBtn";
    EXPECT_TRUE(SamePixels(Shot(*App().EqForm()), QRect(0, 0, 275 * s, 10 * s),
                           Native("TavoAmber", "eqmain.bmp"), {}))
        << "equalizer background";
    EXPECT_TRUE(SamePixels(Shot(*App().PlayList()), QRect(0, 0, 25 * s, 20 * s),
                           Native("TavoAmber", "pledit.bmp"), {}))
        << "playlist's top left corner";
}

// The same windows from a skin without high-resolution pictures: every skin
// pixel is one whole block of the 1x bitmap's colour.
TEST_F(WindowsAtScaleTest, OneXSkinShowsEverySkinPixelAsAWholeBlock) {
    const int s = Scale();
    const QString folder = SkinFolder("Plain");
    ASSERT_TRUE(tavo::testing::CopyBundledSkin(folder, "TavoClassic"));
    for (const QString& file : QDir(folder).entryList({"*@*x.bmp"}))
        ASSERT_TRUE(QFile::remove(folder + file));
    Make("Plain");
    const QImage eq = Shot(*App().EqForm());
    ASSERT_EQ(eq.size(), QSize(275, 116) * s);
    const QImage eqmain = SkinBitmap("Plain", "eqmain.bmp");
    for (int y = 0; y < eq.height(); ++y) {
        for (int x = 0; x < eq.width(); ++x) {
            ASSERT_EQ(eq.pixel(x, y), eq.pixel(x - x % s, y - y % s))
                << "equalizer device pixel " << x << "," << y;
        }
    }
    EXPECT_TRUE(
        SamePixels(eq, QRect(0, 0, 275 * s, 10 * s), skins::EnlargeByWholePixels(eqmain, s), {}));
    const QImage main = Shot(Form());
    EXPECT_TRUE(SamePixels(main, QRect(QPoint(16, 88) * s, QSize(142, 16) * s),
                           skins::EnlargeByWholePixels(SkinBitmap("Plain", "main.bmp"), s),
                           QPoint(16, 88) * s) == false)
        << "the buttons cover the background";
    EXPECT_TRUE(SamePixels(main, QRect(QPoint(39, 88) * s, QSize(23, 18) * s),
                           skins::EnlargeByWholePixels(SkinBitmap("Plain", "cbuttons.bmp"), s),
                           QPoint(23, 0) * s))
        << "PlayBtn";
}

// A classic skin converted to 1x bitmaps draws as whole blocks as well.
TEST_F(WindowsAtScaleTest, ClassicSkinShowsEveryPixelAsAWholeBlock) {
    const int s = Scale();
    ASSERT_TRUE(QFile::copy(tavo::testing::ClassicTestArchive(),
                            folder_.AppDir() + "Skins/TavoTestClassic.wsz"));
    Make("TavoTestClassic.wsz");
    ASSERT_TRUE(messages_.boxes.empty());
    const QImage eqmain = tavo::testing::ClassicTestPicture("eqmain.bmp");
    EXPECT_TRUE(SamePixels(Shot(*App().EqForm()), QRect(0, 0, 275 * s, 10 * s),
                           skins::EnlargeByWholePixels(eqmain, s), {}));
    const QImage cbuttons = tavo::testing::ClassicTestPicture("cbuttons.bmp");
    EXPECT_TRUE(SamePixels(Shot(Form()), QRect(QPoint(39, 88) * s, QSize(23, 18) * s),
                           skins::EnlargeByWholePixels(cbuttons, s), QPoint(23, 0) * s))
        << "PlayBtn";
}

// A press and release at a place in skin pixels reaches the control there.
TEST_F(WindowsAtScaleTest, ClicksAtSkinPixelsHitTheSameControls) {
    Make();
    auto click = [](QWidget& window, QPoint at) {
        QWidget* target = window.childAt(at);
        ASSERT_NE(target, nullptr) << at.x() << "," << at.y();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, at));
    };
    ASSERT_FALSE(App().Transport().RepeatFlag());
    click(Form(), {224, 96});  // RepBtn, 210, 89, 28 x 15
    EXPECT_TRUE(App().Transport().RepeatFlag());
    click(Form(), {189, 96});  // RandBtn, 175, 89, 28 x 15
    EXPECT_TRUE(App().Transport().RandomPlayFlag());
    equalizer::TEqForm& eq = *App().EqForm();
    ASSERT_FALSE(eq.EqOnOffButton->Checked());
    click(eq, eq.EqOnOffButton->geometry().center());
    EXPECT_TRUE(eq.EqOnOffButton->Checked());
}

// True when some s x s block of `image` inside `area` (device pixels) holds
// more than one colour: something was drawn finer than a skin pixel.
bool HasFinerThanBlocks(const QImage& image, const QRect& area, int s) {
    for (int y = area.top(); y + s <= area.bottom() + 1; y += s) {
        for (int x = area.left(); x + s <= area.right() + 1; x += s) {
            for (int dy = 0; dy < s; ++dy) {
                for (int dx = 0; dx < s; ++dx) {
                    if (image.pixel(x + dx, y + dy) != image.pixel(x, y))
                        return true;
                }
            }
        }
    }
    return false;
}

TEST_F(WindowsAtScaleTest, StatusAndPlaylistTextIsDrawnAtDeviceResolution) {
    const int s = Scale();
    TTavoForm& form = Make();
    App().Tracks().AddTrack(folder_.Make("song.mp3"), 0);
    App().Tracks().Tracks[0].Title = QStringLiteral("Мелодия и слова");
    form.Timer1Timer();
    const QImage main = Shot(form);
    Keep(main, QStringLiteral("hidpi_main_%1x").arg(s));
    for (const controls::TTavoPanel* panel :
         {form.TavoPanelText.get(), form.CpuPanel.get(), form.TimePanel.get()}) {
        const QRect area(panel->pos() * s, panel->size() * s);
        EXPECT_TRUE(HasFinerThanBlocks(main, area, s)) << panel->objectName().toStdString();
    }

    QImage row(QSize(240, 30) * s, QImage::Format_RGB32);
    row.setDevicePixelRatio(s);
    row.fill(Qt::black);
    {
        QPainter painter(&row);
        App().PlayList()->DrawTrackItem(painter, 0, QRect(0, 0, 240, 30), false);
    }
    Keep(row, QStringLiteral("hidpi_row_%1x").arg(s));
    EXPECT_TRUE(HasFinerThanBlocks(row, QRect(32 * s, 0, 200 * s, 30 * s), s));
}

// The analysers draw their shapes on device pixels over the native
// spectr.bmp: the oscilloscope's flat line of silence and the level meter's
// outline are one device pixel wide.
TEST_F(WindowsAtScaleTest, AnalysersDrawOnDevicePixels) {
    const int s = Scale();
    TTavoForm& form = Make();
    folder_.Make("song.mp3", "the fake opens any file");
    engine::StreamPlayer& player = App().Player();
    ASSERT_TRUE(player.PlayFile(folder_.AppDir() + "song.mp3"));
    Audio().level = 0x40004000;
    form.Analyzer->AnalyzerTick();
    QCoreApplication::processEvents();
    QImage shown = Shot(form);
    const QPoint box = form.AnalyzerBox->pos() * s;
    EXPECT_TRUE(
        SamePixels(shown, QRect(box, QSize(80, 30) * s), Native("TavoClassic", "spectr.bmp"), {}))
        << "silence: the native background alone";
    const QRgb level = visualization::PixelOf(form.Analyzer->LevelsPenColor);
    const QPoint meter = form.LevelsBox->pos() * s;
    EXPECT_EQ(shown.pixel(meter + QPoint(30 * s, 0)), qRgb(0, 0, 0)) << "the meter's outline";
    EXPECT_EQ(shown.pixel(meter + QPoint(30 * s, 1)), level) << "inside it, one device pixel down";

    QTest::mouseClick(form.AnalyzerBox.get(), Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_EQ(form.Analyzer->AnalyzerMode(), 2);
    form.Analyzer->AnalyzerTick();
    QCoreApplication::processEvents();
    shown = Shot(form);
    Keep(shown, QStringLiteral("hidpi_oscilloscope_%1x").arg(s));
    const QRgb pen = visualization::PixelOf(form.Analyzer->OcilloScope.PenColor);
    const int row = box.y() + 15 * s + s / 2;
    for (int x = s / 2; x < 79 * s; ++x) {  // from the first skin pixel's centre
        ASSERT_EQ(shown.pixel(box.x() + x, row), pen) << x;
        ASSERT_NE(shown.pixel(box.x() + x, row - 1), pen) << x;
        ASSERT_NE(shown.pixel(box.x() + x, row + 1), pen) << x;
    }
}

}  // namespace
}  // namespace tavo::mainwindow::testing
