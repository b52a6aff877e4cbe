// Renders the application icon into the hicolor theme's sizes:
//   tavo_icongen <icon.svg> <output folder>
// writes <output folder>/<N>x<N>/apps/tavo.png for every size.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Each size is drawn afresh from the vector source, so no picture is scaled from another. The
// first failed write ends the run with 1 and leaves the sizes already written in place.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavo_icongen <icon.svg> <output folder>\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "tavo_icongen: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // The single size argument fills both %2 marks: 16 gives 16x16/apps under the output
        // folder.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(output).arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, which would show through the clear parts of the
        // icon.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/tavo.png"))) {
            std::fprintf(stderr, "tavo_icongen: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
