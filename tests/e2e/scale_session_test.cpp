// The real player on a real X server with [Main] Scale=2 in config.ini: its
// windows are twice their size in skin pixels, the bundled skin's native
// 2x pictures are on the screen as they are, the close button is found at
// its place in skin pixels, and the scale is written back on close.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "player_process.h"
#include "user_session.h"

namespace tavo::testing {
namespace {

constexpr int kScale = 2;
constexpr QPoint kMain{50, 50};  // in skin pixels; the screen is 640 x 512 of them

TEST(ScaleSession, ConfiguredScaleDrawsNativePicturesAndIsWrittenBack) {
    UserSession session(
        "[Main]\nSkin=Skins/TavoClassic/\nScale=2\nPosX=50\nPosY=50\n[Eq]\nPosX=50\nPosY=166\n"
        "[PlayList]\nPosX=325\nPosY=50\nWidth=275\nHeight=200\n");
    if (!session.HasDisplay()) {
        GTEST_SKIP() << "TAVO_TEST_DISPLAY names no X server (scripts/test starts Xvfb)";
    }
    ASSERT_TRUE(session.Start({}));
    const QPoint main = kMain * kScale;
    ASSERT_TRUE(WaitUntil([&] { return session.WindowAt(main).has_value(); }))
        << session.Describe();
    EXPECT_EQ(session.WindowAt(main)->size(), QSize(275, 116) * kScale) << session.Describe();

    const QImage shot = session.Shot("scale_2x");
    const QString skin = session.Folder().AppDir() + "Skins/TavoClassic/";
    const QImage top = QImage(skin + "top@2x.bmp").convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(ShowsPicture(shot, top.copy(QRect(QPoint(15, 0) * kScale, QSize(228, 15) * kScale)),
                             main + QPoint(15, 0) * kScale))
        << "the native title strip";
    const QImage cbuttons = QImage(skin + "cbuttons@2x.bmp").convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(ShowsPicture(shot,
                             cbuttons.copy(QRect(QPoint(23, 0) * kScale, QSize(23, 18) * kScale)),
                             main + QPoint(39, 88) * kScale))
        << "the native PlayBtn";

    session.Click(main + QPoint(264 + 4, 3 + 4) * kScale);  // CseBtn
    ASSERT_TRUE(session.WaitForExit()) << "the close button did not end the player";
    QFile saved(session.Folder().Config());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("Scale=2")) << text.constData();
    EXPECT_TRUE(text.contains("PosX=50")) << "places stay in skin pixels: " << text.constData();
}

}  // namespace
}  // namespace tavo::testing
