// Classic skin figures:
//   classic_skin_convert_ms      converting the generated classic test skin
//                                (.wsz read, cut and written as a Tavo skin),
//                                median of 21 runs, in milliseconds
//   classic_skin_list_1000_ms    listing a skins folder of 1,000 .wsz files
//                                for the menu (names only), median of 5 runs

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/app_dir.h"
#include "skins/classic_skin.h"
#include "skins/skin_list.h"

namespace {

double MedianMs(int runs, const std::function<bool()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return -1;
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString build = QStringLiteral(TAVO_BUILD_DIR);
    const QString archive = build + QStringLiteral("/test-skins/TavoTestClassic.wsz");
    const QString defaultSkin = build + QStringLiteral("/Skins/TavoClassic/");
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("converted/"));
    const double convert = MedianMs(
        21, [&] { return tavo::skins::ConvertClassicSource(archive, defaultSkin, out).Done; });
    if (convert < 0) {
        std::fprintf(stderr, "the classic test skin does not convert\n");
        return 1;
    }
    std::printf("classic_skin_convert_ms: %.2f\n", convert);

    const QString player = dir.filePath(QStringLiteral("player/"));
    QDir().mkpath(player + QStringLiteral("Skins"));
    // Names only: the listing must not open them, so they need hold nothing.
    for (int i = 0; i < 1000; ++i) {
        QFile stub(player + QStringLiteral("Skins/Skin %1.wsz").arg(i, 4, 10, QLatin1Char('0')));
        if (!stub.open(QIODevice::WriteOnly))
            return 1;
    }
    size_t entries = 0;
    const double list = MedianMs(5, [&] {
        entries = tavo::skins::SkinList::Build(tavo::platform::AppDir(player)).MenuEntries().size();
        return entries == 1000;
    });
    if (list < 0) {
        std::fprintf(stderr, "the menu lists %zu of 1000 skins\n", entries);
        return 1;
    }
    std::printf("classic_skin_list_1000_ms: %.2f\n", list);
    return 0;
}
