// The floor of the idle figure: the barest Qt program whose one picture
// moves as the player's idle title does, a pixel every 20 ms, with the
// frames on the X server's clock as the player sends them. What it costs,
// with its X server, is what any window that moves 50 times a second costs
// here when the program itself does nothing else.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "controls/xcb_surface.h"
#include "controls/xcb_timed_strip.h"

// A widget the X server paints, which Qt leaves alone.
class ServerPainted : public QWidget {
  public:
    using QWidget::QWidget;
    QPaintEngine* paintEngine() const override { return nullptr; }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.resize(275, 116);
    ServerPainted panel(&window);
    panel.setGeometry(111, 27, 159, 14);
    window.show();

    // Two copies of a 30-pixel line, black beyond, as the title's tape.
    QImage tape(30 + 159 + 4, 14, QImage::Format_RGB32);
    tape.fill(Qt::black);
    QPainter painter(&tape);
    painter.setPen(Qt::white);
    for (const int x : {2, 32})
        painter.drawText(x, 11, QStringLiteral(".:[]:."));
    painter.end();

    std::unique_ptr<tavo::controls::XcbSurface> surface;
    std::unique_ptr<tavo::controls::XcbTimedStrip> frames;
    QTimer watch;
    watch.setInterval(500);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!frames) {
            if (!surface)
                surface = tavo::controls::XcbSurface::Create(panel);
            if (!surface || !surface->SetStrip(tape))
                return;
            frames = tavo::controls::XcbTimedStrip::Start(
                *surface, panel.size(), 20, [](int64_t frame) { return -int(frame % 29); });
            if (!frames)
                std::fprintf(stderr, "server_clock_window: the server takes no frames\n");
        } else if (!frames->TopUp()) {
            frames.reset();
        }
    });
    watch.start();
    return app.exec();
}
