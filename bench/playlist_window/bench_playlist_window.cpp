// The playlist window on the real audio library with the bundled classic skin.
//
// drop_files_per_s: 5,000 real files of mixed formats dropped on the list,
// lines per second from the drop until the last line is in the list and the
// list has repainted.
// playlist_row_paint_us: one row painted (normal, playing and selected rows in
// turn, titles long enough to be shortened), median of many paints.

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/create_audio_library.h"
#include "engine/stream_player.h"
#include "engine/transport.h"
#include "playlist/track_list.h"
#include "playlistwindow/tavo_play_list.h"
#include "skins/skin_dir.h"
#include "startup/wine_fonts.h"
#include "support/audio_fixtures.h"
#include "support/playback_state_testing.h"

namespace fs = std::filesystem;
using namespace tavo;

namespace {

constexpr int kFiles = 5000;
const char* const kFormats[] = {".mp3", ".ogg", ".wma", ".wav", ".mp2", ".mp4", ".m4a", ".aac"};

// Hard links to one short file per format, interleaved.
QList<QUrl> MakeDrop() {
    const fs::path dir = fs::path(testing::FixtureDir()) / "bench-drop";
    fs::create_directories(dir);
    std::vector<std::string> sources;
    for (const char* ext : kFormats) {
        const std::string source =
            testing::MakeTone(std::string("bench_drop") + ext, 0.5, 440, 0.5,
                              "-write_id3v1 1 -metadata title=A_rather_long_song_title_for_the_row "
                              "-metadata artist=Some_band_with_a_long_name");
        if (source.empty()) {
            std::fprintf(stderr, "ffmpeg could not make a %s file\n", ext);
            std::exit(1);
        }
        sources.push_back(source);
    }
    QList<QUrl> urls;
    for (int i = 0; i < kFiles; ++i) {
        const std::string& source = sources[size_t(i) % sources.size()];
        const fs::path link =
            dir / ("track" + std::to_string(i) + fs::path(source).extension().string());
        if (!fs::exists(link)) {
            std::error_code error;
            fs::create_hard_link(source, link, error);
            if (error)
                fs::copy_file(source, link);
        }
        urls.append(QUrl::fromLocalFile(QString::fromStdString(link.string())));
    }
    return urls;
}

// Counts the list's paints.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Runs the event loop until the list has painted after `paints` paints
// (at most 10 s).
void WaitForPaint(const PaintCounter& counter, int paints) {
    QElapsedTimer guard;
    guard.start();
    while (counter.paints == paints && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Player {
    explicit Player(audio::AudioLibrary& audio)
        : skinDir(QStringLiteral(TAVO_BUILD_DIR "/Skins/TavoClassic/")),
          tracks(audio),
          player(audio),
          transport(player, tracks),
          window({tracks, player, transport, skinDir}) {}
    skins::SkinDir skinDir;
    playlist::TrackList tracks;
    engine::StreamPlayer player;
    engine::Transport transport;
    playlist::TTavoPlayList window;
};

double DropFilesPerSecond(audio::AudioLibrary& audio, const QList<QUrl>& urls) {
    Player p(audio);
    p.window.move(0, 0);
    p.window.show();
    PaintCounter counter;
    p.window.ListBox->viewport()->installEventFilter(&counter);

    QMimeData data;
    data.setUrls(urls);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    WaitForPaint(counter, 0);
    QElapsedTimer clock;
    clock.start();
    // As a file manager's drag does: enter over the list, then drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(p.window.ListBox->viewport(), &enter);
    QCoreApplication::sendEvent(p.window.ListBox->viewport(), &drop);
    while (p.window.DropInProgress())
        QCoreApplication::processEvents();
    // The last line scrolled into view and painted.
    const int paintsAtEnd = counter.paints;
    p.window.ListBox->scrollToBottom();
    WaitForPaint(counter, paintsAtEnd);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (p.tracks.Count() != kFiles)
        std::fprintf(stderr, "warning: %d of %d files were added\n", p.tracks.Count(), kFiles);
    std::fprintf(stderr, "drop: %d lines in %.2f s, %d paints of the list meanwhile\n",
                 p.tracks.Count(), seconds, counter.paints);
    return p.tracks.Count() / seconds;
}

double RowPaintMicroseconds(audio::AudioLibrary& audio, const QList<QUrl>& urls) {
    Player p(audio);
    for (int i = 0; i < 3; ++i)
        p.tracks.AddTrack(urls[i].toLocalFile(), p.tracks.Count());
    engine::PlaybackStateTesting::SetCurrentTrack(p.transport, 1);
    const int width = p.window.ListBox->width();
    QImage surface(width, 30, QImage::Format_RGB32);
    QPainter painter(&surface);
    const QRect row(0, 0, width, 30);
    // The first paint loads the row bitmaps; it is not counted.
    p.window.DrawTrackItem(painter, 0, row, false);
    std::vector<double> times;
    for (int i = 0; i < 3000; ++i) {
        const int line = i % 3;
        const auto start = std::chrono::steady_clock::now();
        p.window.DrawTrackItem(painter, line, row, line == 2);
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("TAVO_BUILD_DIR", TAVO_BUILD_DIR, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    startup::RegisterWineFonts();
    const QList<QUrl> urls = MakeDrop();
    std::unique_ptr<audio::AudioLibrary> audio = audio::CreateAudioLibrary();
    audio->Init(0, 44100, 0, nullptr);

    std::printf("playlist_row_paint_us: %.2f\n", RowPaintMicroseconds(*audio, urls));
    std::printf("drop_files_per_s: %.1f\n", DropFilesPerSecond(*audio, urls));
    audio->Free();
    return 0;
}
