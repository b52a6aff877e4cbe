// Both clocks of the main window at their rates while a track plays, with the
// main, playlist and equalizer windows shown offscreen, on the real audio
// library:
//   ticks_core_percent  processor time of the user-interface thread as a
//                       percent of one core (the status tick every 20 ms,
//                       the analyser tick every 20 ms in spectrum mode, the
//                       seek bar and the repaints they ask for)
//   ticks_core_percent_2x the same at display scale 2 (built as bench_ticks_2x)
//   ticks_floor_core_percent the same measure for the barest window that
//                       changes a title and a spectrum picture every 20 ms
//                       (bench/support/ticking_window.h), in the same run: what
//                       any clocks at these rates cost in Qt on this machine
//   ticks_to_floor_ratio the first over the floor

#include <time.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "audio/create_audio_library.h"
#include "bench_player.h"
#include "engine/stream_player.h"
#include "engine/user_messages.h"
#include "mainwindow/tavo_form.h"
#include "platform/app_dir.h"
#include "startup/tavo_application.h"
#include "startup/wine_fonts.h"
#include "support/audio_fixtures.h"
#include "ticking_window.h"

#ifndef TAVO_BENCH_SCALE
#define TAVO_BENCH_SCALE 1
#endif

namespace {

// Runs the event loop, sleeping between events, for `ms` milliseconds.
void Run(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Processor time of this thread over `ms` of running the event loop, as a
// percent of one core.
double CorePercentOver(int ms) {
    const double cpu0 = ThreadSeconds();
    const double wall0 = WallSeconds();
    Run(ms);
    return (ThreadSeconds() - cpu0) / (WallSeconds() - wall0) * 100.0;
}

void Print(const char* name, double value) {
    if (TAVO_BENCH_SCALE > 1)
        std::printf("%s_%dx: %.3f\n", name, TAVO_BENCH_SCALE, value);
    else
        std::printf("%s: %.3f\n", name, value);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (TAVO_BENCH_SCALE > 1)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(TAVO_BENCH_SCALE));
    QApplication app(argc, argv);
    tavo::startup::RegisterWineFonts();
    QTemporaryDir dir;
    if (!tavo::bench::MakePlayerFolder(dir.path(), true)) {
        std::fprintf(stderr, "# bench_ticks: no bundled skin or shell archive\n");
        return 1;
    }
    const std::string tone = tavo::testing::MakeTone("bench_ticks_tone.mp3", 30, 440, 0.3);
    if (tone.empty())
        return 1;

    double floor = 0;
    {
        tavo::bench::TickingWindow yardstick;
        yardstick.show();
        Run(1000);
        floor = CorePercentOver(8000);
    }

    tavo::bench::SilentMessages messages;
    tavo::startup::TavoApplication player(tavo::audio::CreateAudioLibrary(), messages,
                                          tavo::platform::AppDir(dir.path()),
                                          QString::fromStdString(tone));
    if (player.Create())
        return 1;
    player.Show();
    Run(2500);  // past the fade-in, so that only the steady clocks remain
    if (player.Player().CurrentStream() == 0) {
        std::fprintf(stderr, "# bench_ticks: nothing plays\n");
        return 1;
    }
    const double percent = CorePercentOver(8000);
    Print("ticks_core_percent", percent);
    Print("ticks_floor_core_percent", floor);
    Print("ticks_to_floor_ratio", percent / floor);
    return 0;
}
