// The splash window over archives written here, offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>

#include "shell_archive_writer.h"
#include "startup/splash_form.h"

namespace tavo::startup {
namespace {

QByteArray Bmp(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // Each pixel's colour tells its position, so a shifted or scaled picture gives wrong values.
    // Red is the low byte of x: column 299 gives 299 - 256 = 43.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

class Splash : public ::testing::Test {
  protected:
    void WriteArchive(const QByteArray& bytes) {
        QFile file(archive);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Events are processed once after showing, so that work waiting in the event queue is done
    // before the test looks at the window. The callback writes to the fixture's errors, so the
    // returned form must not outlive the fixture; tests hold it in a local variable.
    std::unique_ptr<TSplashForm> Show() {
        auto splash = std::make_unique<TSplashForm>(
            archive, [this](const QString& message) { errors.push_back(message); });
        splash->show();
        QCoreApplication::processEvents();
        return splash;
    }
    QTemporaryDir dir;
    QString archive = dir.path() + "/TavoShell.dpi";
    std::vector<QString> errors;
};

TEST_F(Splash, TakesThePictureSizeCentredOnTheScreen) {
    // The hint stands first, so the form has to pick its picture by name and not take the first
    // entry.
    WriteArchive(shellgen::WriteShellArchive(
        {{"hint.bmp", Bmp({20, 10})}, {"splash.bmp", Bmp({300, 200})}}));
    ASSERT_TRUE(TSplashForm::ArchiveExists(archive));
    const auto splash = Show();
    EXPECT_EQ(splash->size(), QSize(300, 200));
    const QRect screen = splash->screen()->geometry();
    // Half the picture's 300 by 200 is taken from the middle of the screen: on one of 800 by 600
    // the window opens at 250, 200.
    EXPECT_EQ(splash->pos(), QPoint(screen.width() / 2 - 150, screen.height() / 2 - 100));
    const QImage shown = splash->grab().toImage();
    // Three corners and an inner point are compared. Green needs no mask here, since the picture's
    // rows stay below 256.
    for (const QPoint at : {QPoint(0, 0), QPoint(299, 0), QPoint(123, 177), QPoint(299, 199)})
        EXPECT_EQ(shown.pixel(at), qRgb(at.x() & 0xFF, at.y(), 90)) << at.x() << "," << at.y();
    EXPECT_TRUE(errors.empty());
}

TEST_F(Splash, WithoutAnEntryOfThatExactNameTheWindowShrinksToNothing) {
    // The loop variable hides the fixture's path of the same name, but WriteArchive still writes
    // to that path, replacing the previous round's file.
    for (const QByteArray& archive :
         {shellgen::WriteShellArchive({{"Splash.bmp", Bmp({300, 200})}}),
          shellgen::WriteShellArchive({})}) {
        WriteArchive(archive);
        const auto splash = Show();
        EXPECT_EQ(splash->size(), QSize(0, 0));
        EXPECT_TRUE(splash->Picture().isNull());
    }
    // An absent picture is not an error, so nothing is reported.
    EXPECT_TRUE(errors.empty());
}

TEST_F(Splash, ADamagedArchiveIsReportedAndLeavesTheWindowWithoutPicture) {
    QByteArray archive = shellgen::WriteShellArchive({{"splash.bmp", Bmp({300, 200})}});
    // Cuts off the end of the entry's compressed data while the count, name and size in front stay
    // readable.
    archive.chop(40);
    WriteArchive(archive);
    const auto splash = Show();
    // Running events once more must not bring a second report; exactly one is expected.
    QCoreApplication::processEvents();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains("damaged")) << errors[0].toStdString();
    // After damage the window keeps its designed size, whereas an absent entry shrinks it to zero.
    EXPECT_EQ(splash->size(), QSize(TSplashForm::DesignedWidth, TSplashForm::DesignedHeight));
}

TEST_F(Splash, MissingArchiveIsTold) {
    EXPECT_FALSE(TSplashForm::ArchiveExists(archive));
    QDir().mkpath(archive);  // a folder of that name is no archive
    EXPECT_FALSE(TSplashForm::ArchiveExists(archive));
}

TEST_F(Splash, MayCloseOnceItsOneShotTimerHasFired) {
    WriteArchive(shellgen::WriteShellArchive({{"splash.bmp", Bmp({30, 20})}}));
    const auto splash = Show();
    // The event processing in Show() may have used up the timer's interval, so it is started
    // afresh to make the refusals below certain.
    splash->Timer1.start();  // as just created
    EXPECT_FALSE(splash->FormCloseQuery());
    EXPECT_FALSE(splash->close());
    EXPECT_TRUE(splash->isVisible());
    QElapsedTimer waited;
    waited.start();
    // The limit of two seconds turns a timer that never fires into a failed expectation instead of
    // an endless loop.
    while (!splash->FormCloseQuery() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_TRUE(splash->FormCloseQuery());
    EXPECT_TRUE(splash->close());
}

}  // namespace
}  // namespace tavo::startup
