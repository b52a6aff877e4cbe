// The yardstick of the whole-player benchmark: the barest Qt program whose
// window changes a title and a spectrum picture every 20 ms, with the
// libraries that decode and play linked in and loaded, but unused. Its
// pictures reach the X server the way the player sends its own, through the
// socket.

#include <SDL.h>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <QApplication>

#include "ticking_window.h"

int main(int argc, char** argv) {
    // Asked for their versions, so that the linker keeps them.
    SDL_version sdl{};
    SDL_GetVersion(&sdl);
    const unsigned versions = avformat_version() ^ avcodec_version() ^ swresample_version();
    qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    tavo::bench::TickingWindow window;
    window.setProperty("libraries", versions ^ sdl.major);
    window.show();
    return app.exec();
}
