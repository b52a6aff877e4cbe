// Draws the bundled skins into a Skins folder, or the classic test skins:
//   tavo_skingen <Skins folder> [--preview <png> [zoom]]
//   tavo_skingen --classic <folder>

#include <QGuiApplication>
#include <cstdio>

#include "classic_skin_writer.h"
#include "palette.h"
#include "preview_sheet.h"
#include "skin_pictures.h"
#include "skin_writer.h"

int main(int argc, char** argv) {
    using namespace tavo::skingen;
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tavo_skingen <Skins folder> [--preview <png> [zoom]]\n");
        return 2;
    }
    if (args[1] == QLatin1String("--classic"))
        return args.size() > 2 && ClassicSkinWriter::Write(args[2]) ? 0 : 1;
    const Palette palettes[] = {Palette::Classic(), Palette::Amber()};
    std::vector<SkinPictures> pictures;
    for (const Palette& palette : palettes) {
        pictures.emplace_back(palette);
        if (!SkinWriter::Write(args[1], palette, pictures.back())) {
            return 1;
        }
        // The same skin drawn natively for screens of two and three device
        // pixels per skin pixel.
        for (int scale : {2, 3}) {
            Palette finer = palette;
            finer.Scale = scale;
            if (!SkinWriter::Write(args[1], finer, SkinPictures(finer))) {
                return 1;
            }
        }
    }
    const int previewAt = int(args.indexOf(QStringLiteral("--preview")));
    if (previewAt > 0 && previewAt + 1 < args.size()) {
        const int zoom = previewAt + 2 < args.size() ? args[previewAt + 2].toInt() : 2;
        std::vector<const SkinPictures*> all;
        for (const SkinPictures& p : pictures) {
            all.push_back(&p);
        }
        if (!PreviewSheet::Compose(all, std::max(zoom, 1)).save(args[previewAt + 1])) {
            std::fprintf(stderr, "skingen: cannot write the preview\n");
            return 1;
        }
    }
    return 0;
}
