// Draws the start-up pictures and writes the shell archive:
//   tavo_shellgen <TavoShell.dpi> [--preview <folder>]
// The preview writes each picture as PNG as well, for looking at.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

#include "shell_archive_writer.h"
#include "shell_art.h"

namespace {

// Builds a BMP file in memory, to be compressed as the data of an archive entry. Converting to
// RGB888 first leaves three bytes per pixel and no alpha.
QByteArray BitmapFile(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tavo::shellgen;
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tavo_shellgen <TavoShell.dpi> [--preview <folder>]\n");
        return 2;
    }
    // The faces must be registered before the Draw calls below, which ask for Tahoma by name. A
    // face that fails to load is not reported.
    for (const char* face : {"tahoma.ttf", "tahomabd.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") +
                                          QLatin1String(face));

    const struct {
        const char* name;
        QImage picture;
    } pictures[] = {
        {"splash.bmp", DrawSplash()}, {"hint.bmp", DrawHint()}, {"about.bmp", DrawAbout()}};
    std::vector<ShellEntry> entries;
    for (const auto& p : pictures)
        entries.push_back({QByteArray(p.name), BitmapFile(p.picture)});

    // QSaveFile collects the output in a temporary file and commit() puts it in place, so a failed
    // run leaves an earlier archive as it was.
    QSaveFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly) || out.write(WriteShellArchive(entries)) < 0 ||
        !out.commit()) {
        std::fprintf(stderr, "shellgen: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    // indexOf gives -1 when the option is absent; an option with no folder after it is ignored.
    const int previewAt = int(args.indexOf(QStringLiteral("--preview")));
    if (previewAt > 0 && previewAt + 1 < args.size()) {
        QDir().mkpath(args[previewAt + 1]);
        for (const auto& p : pictures)
            p.picture.save(args[previewAt + 1] + '/' + QString::fromLatin1(p.name) + ".png");
    }
    return 0;
}
