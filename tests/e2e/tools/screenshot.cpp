// Saves the whole X screen as a PNG: tavo-screenshot <file.png>
// Uses the display in $DISPLAY; the scripts and the end-to-end tests call it.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavo-screenshot <file.png>\n");
        return 2;
    }
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    if (screen.isNull() || !screen.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "tavo-screenshot: cannot save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
