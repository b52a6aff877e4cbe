// The add-on kit: the README's one command builds the minimal example from
// the kit alone, and both examples built with the project work in the host.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <map>

#include "addon_folder.h"
#include "addons/addon_host.h"
#include "support/audio_fixtures.h"

namespace tavo::testing {
namespace {

using addons::AddonHost;

// The first line of the README that starts with `start`.
QString ReadmeLine(const QString& start) {
    QFile readme(QStringLiteral(TAVO_ADDON_SDK_DIR "/README.md"));
    // An empty result stands both for a README that cannot be opened and for one with no such
    // line; callers have to check for it before using the line.
    if (!readme.open(QIODevice::ReadOnly)) {
        return {};
    }
    QTextStream text(&readme);
    while (!text.atEnd()) {
        const QString line = text.readLine();
        if (line.startsWith(start)) {
            return line;
        }
    }
    return {};
}

// Sends one round of render data through the host. The spectrum is flat at 0.001 unless `peakBin`
// raises one bin to 0.5, so `peakBin` must stay below kRenderFftFloats. The samples remain zero
// whatever `left` and `right` say: a meter fed by this must take its levels from the two
// arguments.
void Tick(AddonHost& host, audio::DWORD left, audio::DWORD right, int peakBin = -1) {
    std::array<float, addons::kRenderFftFloats> fft{};
    fft.fill(0.001f);
    if (peakBin >= 0) {
        fft[peakBin] = 0.5f;
    }
    std::array<std::byte, addons::kRenderSampleBytes> samples{};
    audio::CHANNELINFO info;
    info.freq = 44100;
    info.chans = 2;
    host.RenderAddons(info, fft, samples, left, right);
}

TEST(SdkExamplesTest, ReadmeCommandBuildsTheMinimalExampleFromTheKitAlone) {
    const QString command = ReadmeLine(QStringLiteral("cc "));
    ASSERT_FALSE(command.isEmpty());
    // The folder gets the header and the one source and nothing else, so a command that needs any
    // other project file fails to build here.
    QTemporaryDir kit;
    QDir(kit.path()).mkpath("examples/minimal");
    for (const char* file : {"tavo_addon.h", "examples/minimal/minimal_addon.c"}) {
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(TAVO_ADDON_SDK_DIR "/") + file, kit.path() + '/' + file));
    }
    // The README command uses paths relative to the kit, hence the cd first; && keeps the compiler
    // from running in the wrong folder if the cd fails.
    const std::string shell =
        "cd " + ShellQuote(kit.path().toStdString()) + " && " + command.toStdString();
    ASSERT_EQ(std::system(shell.c_str()), 0) << shell;

    AddonFolder folder;
    folder.Copy(kit.path() + "/minimal_addon.so", "minimal_addon.so");
    AddonHost host;
    host.LoadAddons(folder.Plugins(), 0);
    ASSERT_EQ(host.AddonCount(), 1);
    EXPECT_EQ(host.Name(0), "Минимальный пример");
    EXPECT_EQ(host.Author(0), "Tavo");
    // The loudest level comes first and on the right side, with lower ones after it. The expected
    // 2000 therefore shows a maximum kept over both channels and all three ticks, not the last
    // value.
    Tick(host, 1000, 2000);
    Tick(host, 1500, 500);
    Tick(host, 0, 0);
    ::testing::internal::CaptureStdout();
    host.Run(0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "minimal add-on: 3 ticks, loudest level 2000 of 32768\n");
}

// Looks the window up afresh on each call and gives null while there is none, which the test below
// uses both before Run and after unloading.
QWidget* LevelMeterWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("LevelMeterWindow")) {
            return widget;
        }
    }
    return nullptr;
}

TEST(SdkExamplesTest, LevelMeterOpensItsWindowShowsTheDataAndClosesItWhenUnloaded) {
    AddonFolder folder;
    folder.Copy(QStringLiteral(TAVO_PLUGINS_DIR "/level_meter.so"), "level_meter.so");
    folder.Copy(QStringLiteral(TAVO_PLUGINS_DIR "/minimal_addon.so"), "minimal_addon.so");
    AddonHost host;
    host.LoadAddons(folder.Plugins(), 0);
    ASSERT_EQ(host.AddonCount(), 2);
    EXPECT_EQ(host.Name(0), "Уровень и спектр");
    // Loading by itself must not open the window; that is left to Run.
    EXPECT_EQ(LevelMeterWindow(), nullptr);

    Tick(host, 32768, 32768);  // before the window exists: nothing to show
    host.Run(0);
    QWidget* window = LevelMeterWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Уровень и спектр");

    // A tone in bin 23 (1 kHz at 44.1 kHz), the left channel twice as loud.
    Tick(host, 32768, 16384, 23);
    // Lets Qt handle what the tick has queued before the picture is taken.
    QCoreApplication::processEvents();
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto lit = [&](int x, int y) { return qGreen(picture.pixel(x, y)) > 100; };
    // The rows of the two meters are the lit rows below the spectrum; each
    // row's length in lit pixels.
    std::map<int, int> meterLengths;  // length -> rows
    int spectrumBottom = 0;
    for (int y = 0; y < picture.height(); ++y) {
        int length = 0;
        for (int x = 0; x < picture.width(); ++x) {
            length += lit(x, y);
        }
        // A lone peak lights few pixels in a row, while the quieter meter at half level still
        // passes a third of the width. Rows are keyed by length, so all rows of one meter fall
        // into one entry and two entries mean two meters.
        if (length > picture.width() / 3) {
            ++meterLengths[length];
        } else if (length > 0 && meterLengths.empty()) {
            // Stops moving once the first meter row is found, so short lit rows further down do
            // not count as spectrum.
            spectrumBottom = y;
        }
    }
    ASSERT_EQ(meterLengths.size(), 2u);
    // Levels 32768 and 16384 should give bars in the ratio 2 to 1.
    EXPECT_NEAR(double(meterLengths.rbegin()->first) / meterLengths.begin()->first, 2.0, 0.05);
    // The tallest spectrum column is the one of bin 23.
    int tallestX = -1, tallest = 0;
    for (int x = 0; x < picture.width(); ++x) {
        int height = 0;
        for (int y = 0; y <= spectrumBottom; ++y) {
            height += lit(x, y);
        }
        if (height > tallest) {
            tallest = height;
            tallestX = x;
        }
    }
    EXPECT_GT(tallest, 40);
    // Compared as a share of the width, so the window's size does not matter: 23 / 128 is about
    // 0.18.
    EXPECT_NEAR(double(tallestX) / picture.width(), 23.0 / 128, 0.05);

    // After this the check searches by name again, since `window` may point to a destroyed widget.
    host.UnloadAddons();
    EXPECT_EQ(LevelMeterWindow(), nullptr);
}

}  // namespace
}  // namespace tavo::testing
