// The main window on a real X server (Xvfb, xcb platform): the scrolling
// title is painted by the server from the tape it holds, so what the window
// shows is checked in the server's own pixels against the line drawn as the
// offscreen path draws it, after ticks and after the panel was covered.
// Run at the scale QT_SCALE_FACTOR names (1 and 2 from ctest).

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "controls/pos_bar.h"
#include "controls/tavo_box.h"
#include "controls/tavo_panel.h"
#include "controls/volume_bar.h"
#include "controls/xcb_surface.h"
#include "engine/stream_player.h"
#include "engine/transport.h"
#include "main_window_fixture.h"
#include "mainwindow/status_display.h"
#include "mainwindow/title_scroll.h"
#include "playlist/track_list.h"
#include "visualization/analyzers.h"

namespace tavo::mainwindow::testing {
namespace {

class X11Environment : public ::testing::Environment {
  public:
    void SetUp() override {
        const QByteArray display = qgetenv("TAVO_TEST_DISPLAY");
        if (display.isEmpty())
            return;
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }
    static bool Started() { return app_ != nullptr; }

  private:
    int argc_ = 1;
    char name_[16] = "tavo_test";
    char* argv_[2] = {name_, nullptr};
    static std::unique_ptr<QApplication> app_;
};
std::unique_ptr<QApplication> X11Environment::app_;

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new X11Environment);  // gtest owns it

class ServerPaintTest : public MainWindowTest {
  protected:
    void SetUp() override {
        if (!X11Environment::Started())
            GTEST_SKIP() << "no X display (TAVO_TEST_DISPLAY)";
        MainWindowTest::SetUp();
    }

    // What the X server holds in the main window at `area` (skin pixels),
    // in device pixels.
    QImage ServerPixels(const QRect& area) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11->connection();
        const int scale = int(Form().devicePixelRatio());
        const QRect device(area.topLeft() * scale, area.size() * scale);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_window_t(Form().winId()),
                          int16_t(device.x()), int16_t(device.y()), uint16_t(device.width()),
                          uint16_t(device.height()), ~0u),
            nullptr);
        if (reply == nullptr)
            return {};
        const QImage view(xcb_get_image_data(reply), device.width(), device.height(),
                          device.width() * 4, QImage::Format_RGB32);
        QImage pixels = view.copy();
        std::free(reply);
        return pixels;
    }

    // The scrolling line drawn on black with both copies, as the panel
    // shows it when its first copy starts at `x`.
    QImage Expected(const QString& line, int x) {
        controls::TTavoPanel& panel = *Form().TavoPanelText;
        const qreal scale = Form().devicePixelRatio();
        QImage expected(panel.size() * scale, QImage::Format_RGB32);
        expected.setDevicePixelRatio(scale);
        expected.fill(Qt::black);
        QPainter painter(&expected);
        painter.setFont(panel.canvasFont());
        painter.setPen(Qt::white);
        const int width = painter.fontMetrics().horizontalAdvance(line);
        const int baseline = painter.fontMetrics().ascent();
        painter.drawText(x, baseline, line);
        painter.drawText(x + width, baseline, line);
        painter.end();
        expected.setDevicePixelRatio(1);
        return expected;
    }

    QString ShownLine() { return Form().Status->LastShown().title; }

    int LineWidth(const QString& line) {
        return QFontMetrics(Form().TavoPanelText->canvasFont()).horizontalAdvance(line);
    }

    // Where the copy furthest left starts in the title the server shows,
    // when it shows `line` scrolling.
    std::optional<int> ShownAt(const QString& line) {
        const QImage shown = ServerPixels(Form().TavoPanelText->geometry());
        for (int x = 2; x >= -LineWidth(line) - 2; --x)
            if (shown == Expected(line, x))
                return x;
        return std::nullopt;
    }

    // Waits until the title is on the server's clock.
    ::testing::AssertionResult TitleGoesToServer() {
        if (QTest::qWaitFor([&] { return Form().Status->TitleOnServer(); }, 10000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the title stayed with the ticks";
    }

    // The frame furthest left `steps` frames after a frame whose copy
    // furthest left was at `leftmost`.
    static int LeftmostAfter(int leftmost, int width, int steps) {
        // A frame just after the wrap has its second copy first.
        const int titleX = leftmost < -width ? leftmost + width : leftmost;
        return steps == 0 ? leftmost
                          : StepTitle(AdvanceTitle(titleX, width, steps - 1), width).Leftmost();
    }
};

TEST_F(ServerPaintTest, ServerShowsTheScrollingTitleAsDrawnOffscreen) {
    TTavoForm& form = Make();
    App().Tracks().AddTrack(folder_.Make("song.mp3"), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect title = form.TavoPanelText->geometry();
    // A line longer than the panel, and one so short that black follows
    // its second copy; each scrolls past its wrap.
    const struct {
        const char* title;
        int ticks;
    } lines[] = {{"An artist - a title too long for the panel", 120}, {"Short", 100}};
    for (const auto& line : lines) {
        App().Tracks().Tracks[0].Title = QString::fromUtf8(line.title);
        form.Status->TitleTextX = 0;
        // The first copy moves a pixel left each tick; once wholly out, the
        // line starts again a pixel after where its second copy was.
        int x = 0;
        for (int tick = 1; tick <= line.ticks; ++tick) {
            form.Timer1Timer();
            const int width =
                QFontMetrics(form.TavoPanelText->canvasFont()).horizontalAdvance(ShownLine());
            x = x - 1 + width >= 0 ? x - 1 : x - 2 + width;
            ASSERT_EQ(form.Status->LastShown().titleX, x) << line.title << " tick " << tick;
            if (tick % 40 != 0 && tick != line.ticks)
                continue;
            QCoreApplication::processEvents();
            const QImage shown = ServerPixels(title);
            ASSERT_EQ(shown, Expected(ShownLine(), x)) << line.title << " tick " << tick;
            ASSERT_EQ(shown, form.TavoPanelText->Picture().convertToFormat(QImage::Format_RGB32))
                << line.title << " tick " << tick;
        }
    }
    // Painted by the server, not by Qt; the controls other than the status
    // panels keep no window of their own for it.
    ASSERT_NE(form.TavoPanelText->serverSurface(), nullptr);
    EXPECT_TRUE(form.TavoPanelText->serverSurface()->Active());
    const controls::TTavoImage* panels[] = {form.TavoPanelText.get(), form.CpuPanel.get(),
                                            form.TimePanel.get()};
    for (const QWidget* control : form.findChildren<controls::TTavoImage*>()) {
        if (std::find(std::begin(panels), std::end(panels), control) == std::end(panels)) {
            EXPECT_EQ(control->internalWinId(), 0u) << control->objectName().toStdString();
        }
    }
}

// Stopped, with nothing but the title moving, the X server shows its frames
// on its own clock: the ticks stop and the line still moves a pixel every
// 20 ms; a key takes it back at the frame reached, and no frame still
// queued in the server shows after that.
TEST_F(ServerPaintTest, QuietTitleMovesOnTheServerClockAndComesBackWhereItWas) {
    TTavoForm& form = Make();
    App().Tracks().AddTrack(folder_.Make("song.mp3"), 0);
    App().Tracks().Tracks[0].Title =
        "An artist with a long name - a title far too long for the panel";
    ASSERT_TRUE(TitleGoesToServer());
    EXPECT_FALSE(form.Timer1.isActive());
    const QString line = ShownLine();
    const int width = LineWidth(line);

    const std::optional<int> first = ShownAt(line);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(first.has_value()) << "the server shows no frame of the line";
    QTest::qWait(300);
    const std::optional<int> later = ShownAt(line);
    const int frames = int(clock.elapsed() / 20);
    ASSERT_TRUE(later.has_value()) << "the server shows no frame of the line";
    bool onTime = false;
    for (int steps = std::max(frames - 4, 1); steps <= frames + 4; ++steps)
        onTime = onTime || LeftmostAfter(*first, width, steps) == *later;
    EXPECT_TRUE(onTime) << "from " << *first << " to " << *later << " in about " << frames
                        << " frames";

    const std::optional<int> beforeKey = ShownAt(line);
    ASSERT_TRUE(beforeKey.has_value());
    QTest::keyClick(&form, Qt::Key_F12);  // a key that does nothing else
    EXPECT_FALSE(form.Status->TitleOnServer());
    EXPECT_TRUE(form.Timer1.isActive());
    form.Timer1.stop();
    const StatusDisplay::Shown& shown = form.Status->LastShown();
    const int back = shown.Leftmost();
    bool near = false;
    for (int steps = 0; steps <= 4; ++steps)
        near = near || LeftmostAfter(*beforeKey, width, steps) == back;
    EXPECT_TRUE(near) << "shown at " << *beforeKey << ", taken back at " << back;
    QTest::qWait(300);
    EXPECT_EQ(ServerPixels(form.TavoPanelText->geometry()), Expected(line, back));
    // The ticks' frames show again.
    form.Timer1Timer();
    QCoreApplication::processEvents();
    const int next = shown.Leftmost();
    EXPECT_EQ(next, LeftmostAfter(back, width, 1));
    EXPECT_EQ(ServerPixels(form.TavoPanelText->geometry()), Expected(line, next));
    EXPECT_EQ(ServerPixels(form.TavoPanelText->geometry()),
              form.TavoPanelText->Picture().convertToFormat(QImage::Format_RGB32));
}

// Anything that changes more than the title takes it back from the server:
// a press, playing, a window out of sight at once, a new title within the
// watch's half second.
TEST_F(ServerPaintTest, TitleComesBackWhenMoreThanTheTitleChanges) {
    TTavoForm& form = Make();
    App().Tracks().AddTrack(folder_.Make("song.mp3", "the fake opens any file"), 0);
    App().Tracks().Tracks[0].Title = "A title";

    ASSERT_TRUE(TitleGoesToServer());
    App().Tracks().Tracks[0].Title = "Another title";
    const QString renamed = ".:[" + App().Tracks().Tracks[0].Duration + "]:.Another title";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownAt(renamed).has_value(); }, 1500))
        << "the server does not show the new title";

    ASSERT_TRUE(TitleGoesToServer());
    QTest::mousePress(form.VolumeBar.get(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_FALSE(form.Status->TitleOnServer());
    EXPECT_TRUE(form.Timer1.isActive());
    form.Timer1Timer();
    EXPECT_TRUE(ShownLine().startsWith(QStringLiteral(".:Громкость: [")))
        << ShownLine().toStdString();
    QTest::mouseRelease(form.VolumeBar.get(), Qt::LeftButton, {}, QPoint(20, 5));

    ASSERT_TRUE(TitleGoesToServer());
    App().Transport().PlayListLine(0);
    EXPECT_FALSE(form.Status->TitleOnServer());
    EXPECT_TRUE(form.Timer1.isActive());
    App().Transport().Stop();

    ASSERT_TRUE(TitleGoesToServer());
    form.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Exposure.Seen(); }));
    EXPECT_FALSE(form.Status->TitleOnServer());
    EXPECT_FALSE(form.Timer1.isActive());
    EXPECT_FALSE(form.TitleWatch.isActive());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(TitleGoesToServer());
}

// Where no second connection reaches the server, the ticks go on moving the
// title.
TEST_F(ServerPaintTest, TitleStaysWithTheTicksWhereTheServerCannotTakeIt) {
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":65000");
    TTavoForm& form = Make();
    const int before = form.Status->TitleTextX;
    QTest::qWait(2000);
    qputenv("DISPLAY", display);
    EXPECT_FALSE(form.Status->TitleOnServer());
    EXPECT_TRUE(form.Timer1.isActive());
    EXPECT_NE(form.Status->TitleTextX, before);
    const StatusDisplay::Shown& shown = form.Status->LastShown();
    EXPECT_EQ(ServerPixels(form.TavoPanelText->geometry()),
              Expected(ShownLine(), shown.Leftmost()));
}

// The info line and the time as the offscreen path draws them: on black,
// in the panel's font, each text at its place and in its colour.
QImage ExpectedText(const controls::TTavoPanel& panel, qreal scale,
                    std::initializer_list<std::tuple<int, QColor, QString>> texts) {
    QImage expected(panel.size() * scale, QImage::Format_RGB32);
    expected.setDevicePixelRatio(scale);
    expected.fill(Qt::black);
    QPainter painter(&expected);
    painter.setFont(panel.canvasFont());
    for (const auto& [x, colour, text] : texts) {
        painter.setPen(colour);
        painter.drawText(x, painter.fontMetrics().ascent(), text);
    }
    painter.end();
    expected.setDevicePixelRatio(1);
    return expected;
}

TEST_F(ServerPaintTest, ServerShowsTimeAndInfoAsDrawnOffscreenAndAgainWhenShown) {
    constexpr audio::QWORD kBytesPerSecond = 44100 * 2 * 2;
    TTavoForm& form = Make();
    const QString song = folder_.Make("song.mp3");
    Audio().streamTemplate[song.toStdString()].length = 180 * kBytesPerSecond;
    App().Tracks().AddTrack(song, 0);
    App().Tracks().Tracks[0].BitRate = 128;
    App().Tracks().Tracks[0].Info.freq = 44100;
    ASSERT_TRUE(App().Player().PlayFile(song));
    auto& position = Audio().stream(App().Player().CurrentStream())->position;
    position = 65 * kBytesPerSecond;
    Audio().cpu = 2.5f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const qreal scale = form.devicePixelRatio();
    const QColor infoBlue(198, 225, 255);
    auto time = [&](const QString& text) {
        return ExpectedText(*form.TimePanel, scale, {{0, Qt::white, text}});
    };
    const QImage info = ExpectedText(
        *form.CpuPanel, scale,
        {{0, infoBlue, ".:44 Khz 128 Kbps"},
         {StatusDisplay::CpuX, Qt::white, "CPU%  " + StatusDisplay::CpuLoadText(2.5, QLocale())}});
    const QRect timeArea = form.TimePanel->geometry();
    const QRect infoArea = form.CpuPanel->geometry();

    form.Timer1Timer();
    ASSERT_EQ(form.Status->LastShown().time, "[01:05]");
    EXPECT_EQ(ServerPixels(timeArea), time("[01:05]"));
    EXPECT_EQ(ServerPixels(timeArea), form.TimePanel->Picture());
    EXPECT_EQ(ServerPixels(infoArea), info);
    form.ButtonCommand(form.TimePanel.get());
    form.Timer1Timer();
    EXPECT_EQ(ServerPixels(timeArea), time("[01:55]"));
    for (const controls::TTavoPanel* panel : {form.TimePanel.get(), form.CpuPanel.get()})
        EXPECT_TRUE(panel->serverSurface() != nullptr && panel->serverSurface()->Active())
            << panel->objectName().toStdString();

    // Shown again with nothing changed, only the windows' own repaint can
    // put the pictures back; with the time moved on meanwhile, the first
    // frame shows the new time.
    for (const audio::QWORD seconds : {65, 100}) {
        form.hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Exposure.Seen(); }));
        position = seconds * kBytesPerSecond;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const QImage expected = time(seconds == 65 ? "[01:55]" : "[01:20]");
        EXPECT_TRUE(QTest::qWaitFor([&] { return ServerPixels(timeArea) == expected; }))
            << "shown again at " << seconds << " s";
        EXPECT_TRUE(QTest::qWaitFor([&] { return ServerPixels(infoArea) == info; }))
            << "shown again at " << seconds << " s";
    }
}

TEST_F(ServerPaintTest, UncoveredTitleIsRedrawnWithoutATick) {
    TTavoForm& form = Make();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Status->TitleTextX = 0;
    for (int tick = 1; tick <= 5; ++tick)
        form.Timer1Timer();
    const QRect title = form.TavoPanelText->geometry();
    const QImage before = ServerPixels(title);
    ASSERT_EQ(before, Expected(ShownLine(), -5));
    ASSERT_TRUE(form.TavoPanelText->serverSurface() != nullptr &&
                form.TavoPanelText->serverSurface()->Active());

    QWidget cover;
    cover.setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    cover.setPalette(QPalette(Qt::red));
    cover.setGeometry(
        QRect(form.mapToGlobal(title.topLeft()), title.size()).adjusted(-4, -4, 4, 4));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ServerPixels(title) != before; }))
        << "the cover does not lie over the title";
    cover.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ServerPixels(title) == before; }))
        << "the title was not drawn again when it was uncovered";
}

TEST_F(ServerPaintTest, ServerShowsTheAnalysersAsDrawnOffscreen) {
    TTavoForm& form = Make();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    folder_.Make("song.mp3", "the fake opens any file");
    ASSERT_TRUE(App().Player().PlayFile(folder_.AppDir() + "song.mp3"));
    controls::TTavoBox* boxes[] = {form.AnalyzerBox.get(), form.LevelsBox.get()};
    // Each step changes what the boxes show: the oscilloscope's line, other
    // levels, and back to the spectrum of silence.
    const struct {
        unsigned level;
        bool click;
    } steps[] = {{0x40004000, false}, {0x20002000, false}, {0x20002000, true},
                 {0x10001000, false}, {0x10001000, true},  {0x30003000, true}};
    for (const auto& step : steps) {
        Audio().level = step.level;
        if (step.click)
            QTest::mouseClick(form.AnalyzerBox.get(), Qt::LeftButton, {}, QPoint(1, 1));
        form.Analyzer->AnalyzerTick();
        QCoreApplication::processEvents();
        for (controls::TTavoBox* box : boxes)
            ASSERT_EQ(ServerPixels(box->geometry()), box->DrawingCanvas())
                << box->objectName().toStdString() << " mode " << form.Analyzer->AnalyzerMode();
    }
    ASSERT_EQ(form.Analyzer->AnalyzerMode(), 1);
    for (controls::TTavoBox* box : boxes)
        EXPECT_TRUE(box->serverSurface() != nullptr && box->serverSurface()->Active());
    if (form.devicePixelRatio() == 1) {
        // Silence: the spectrum's background as the skin has it.
        EXPECT_TRUE(SamePixels(ServerPixels(form.AnalyzerBox->geometry()), {0, 0, 80, 30},
                               SkinBitmap("TavoClassic", "spectr.bmp"), {0, 0}));
    }
}

// The seek bar's thumb moves as the track plays; the server shows the track
// and the thumb from the skin's pictures, and again once the window is shown.
TEST_F(ServerPaintTest, ServerShowsTheSeekBarAsTheTrackPlays) {
    constexpr audio::QWORD kBytesPerSecond = 44100 * 2 * 2;
    TTavoForm& form = Make();
    const QString song = folder_.Make("song.mp3");
    Audio().streamTemplate[song.toStdString()].length = 180 * kBytesPerSecond;
    ASSERT_TRUE(App().Player().PlayFile(song));
    auto& position = Audio().stream(App().Player().CurrentStream())->position;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    controls::TPosBar& bar = *form.PosBar;
    const qreal scale = form.devicePixelRatio();
    auto expected = [&](int thumbX) {
        QImage picture(bar.size() * scale, QImage::Format_RGB32);
        picture.setDevicePixelRatio(scale);
        QPainter painter(&picture);
        painter.drawImage(0, 0, bar.Background());
        painter.drawImage(thumbX, 0, bar.Seek());
        painter.end();
        picture.setDevicePixelRatio(1);
        return picture;
    };
    const int travel = bar.width() - int(bar.Seek().deviceIndependentSize().width());
    for (const audio::QWORD seconds : {0, 45, 90, 179}) {
        position = seconds * kBytesPerSecond;
        form.Analyzer->AnalyzerTick();
        const int thumbX = int(position / (180 * kBytesPerSecond / travel));
        ASSERT_EQ(ServerPixels(bar.geometry()), expected(thumbX)) << seconds << " s";
        if (scale == 1 && thumbX > 0) {
            // Left of the thumb: the track as the skin has it.
            EXPECT_TRUE(SamePixels(ServerPixels(bar.geometry()), {0, 0, thumbX, bar.height()},
                                   SkinBitmap("TavoClassic", "posbar1.bmp"), {0, 0}));
        }
    }
    ASSERT_TRUE(bar.serverSurface() != nullptr && bar.serverSurface()->Active());
    const QImage before = ServerPixels(bar.geometry());
    form.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Exposure.Seen(); }));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ServerPixels(bar.geometry()) == before; }));
}

}  // namespace
}  // namespace tavo::mainwindow::testing
