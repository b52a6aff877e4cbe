// The yardstick of the whole-player benchmark: the barest Qt program whose
// window changes a title and a spectrum picture every 20 ms. Its pictures
// reach the X server the way the player sends its own, through the socket.

#include <QApplication>

#include "ticking_window.h"

int main(int argc, char** argv) {
    qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    tavo::bench::TickingWindow window;
    window.show();
    return app.exec();
}
