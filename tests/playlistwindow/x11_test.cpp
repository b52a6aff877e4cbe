// The playlist window on a real X server (Xvfb, no window manager, no
// compositor): the frame as the server shows it, a move by the frame, and the
// resize outline, a window of its own shape over the desktop.

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include "play_list_fixture.h"

namespace tavo::playlist {
namespace {

using testing::PlayListFixture;

class X11Environment : public testing::PlayListEnvironment {
  public:
    void SetUp() override {
        const QByteArray display = qgetenv("TAVO_TEST_DISPLAY");
        if (display.isEmpty())
            return;
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        PlayListEnvironment::SetUp();
        started_ = true;
    }
    void TearDown() override {
        if (started_)
            PlayListEnvironment::TearDown();
    }
    static bool started_;
};
bool X11Environment::started_ = false;

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new X11Environment);  // gtest owns it

class PlayListOnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!X11Environment::started_)
            GTEST_SKIP() << "no X display (TAVO_TEST_DISPLAY)";
        f = std::make_unique<PlayListFixture>();
        f->window->setGeometry(100, 120, 300, 300);
        f->window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f->window.get()));
    }
    // What the X server shows at `area` (screen coordinates).
    static QImage Screen(const QRect& area) {
        QTest::qWait(50);
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    std::unique_ptr<PlayListFixture> f;
};

TEST_F(PlayListOnX11, ServerShowsTheFrameWhereTheWindowWasPlaced) {
    const QImage pledit = testing::LoadBundled("TavoClassic", "pledit.bmp");
    const QImage shown = Screen(QRect(100, 120, 300, 300));
    // The top left corner and the centred title, copied unscaled.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 25; ++x)
            ASSERT_EQ(shown.pixel(x, y), pledit.pixel(x, y)) << x << "," << y;
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(shown.pixel(100 + x, y), pledit.pixel(26 + x, y)) << x << "," << y;
    }
    // The bottom right piece, its last pixel at the window's corner.
    EXPECT_EQ(shown.pixel(299, 299), pledit.pixel(275, 109));
}

TEST_F(PlayListOnX11, FrameDragMovesTheWindowOnTheServer) {
    controls::TTavoPanel* frame = f->window->FramePanel.get();
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(150, 5));
    QTest::mouseMove(frame, QPoint(250, 85));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(250, 85));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return f->window->geometry().topLeft() == QPoint(200, 200); }));
    const QImage pledit = testing::LoadBundled("TavoClassic", "pledit.bmp");
    const QImage shown = Screen(QRect(200, 200, 25, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 25; ++x)
            ASSERT_EQ(shown.pixel(x, y), pledit.pixel(x, y)) << x << "," << y;
}

TEST_F(PlayListOnX11, ResizeOutlineIsAThinWindowOverTheDesktop) {
    controls::TTavoButton* grip = f->window->SizeGrip.get();
    const QImage before = Screen(QRect(100, 120, 400, 400));
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(grip, QPoint(55, 85));
    const QRect outline(100, 120, 350, 380);
    ASSERT_EQ(f->window->PlSizeRect, outline);
    const QImage during = Screen(QRect(100, 120, 400, 400));
    // On the outline's edges: its dark and light dots. Inside and outside it:
    // what was there before, the window itself unchanged.
    for (const QPoint edge : {QPoint(349, 200), QPoint(200, 379), QPoint(0, 50), QPoint(20, 0)}) {
        const QRgb pixel = during.pixel(edge);
        EXPECT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255))
            << edge.x() << "," << edge.y();
    }
    for (const QPoint inside :
         {QPoint(10, 10), QPoint(290, 290), QPoint(360, 200), QPoint(200, 390)})
        EXPECT_EQ(during.pixel(inside), before.pixel(inside)) << inside.x() << "," << inside.y();
    EXPECT_EQ(f->window->size(), QSize(300, 300));

    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(55, 85));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->window->geometry() == outline; }));
    const QImage after = Screen(outline);
    const QImage pledit = testing::LoadBundled("TavoClassic", "pledit.bmp");
    EXPECT_EQ(after.pixel(349, 379), pledit.pixel(275, 109));
}

}  // namespace
}  // namespace tavo::playlist
