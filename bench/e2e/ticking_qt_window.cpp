// The yardstick of the whole-player benchmark: the barest Qt program whose
// window changes a title and a spectrum picture every 20 ms, with the
// libraries that decode and play loaded. Given a file, it opens it with FFmpeg
// and decodes its first second, keeping the decoder open as a player keeps
// its stream. Its pictures reach the X server the way the player sends its
// own, through the socket.

#include <SDL.h>

#include <QApplication>
#include <cstdio>

#include "audio/ffmpeg_ptr.h"
#include "ticking_window.h"

namespace {

using namespace tavo::audio;

// An open file and its decoder, after its first second was decoded.
struct OpenStream {
    FormatContextPtr format;
    CodecContextPtr codec;
};

OpenStream OpenAndDecodeFirstSecond(const char* path) {
    OpenStream stream;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path, nullptr, nullptr) < 0)
        return stream;
    stream.format.reset(format);
    if (avformat_find_stream_info(format, nullptr) < 0)
        return stream;
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0)
        return stream;
    const AVCodecParameters* parameters = format->streams[index]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    stream.codec.reset(avcodec_alloc_context3(decoder));
    if (!stream.codec || avcodec_parameters_to_context(stream.codec.get(), parameters) < 0 ||
        avcodec_open2(stream.codec.get(), decoder, nullptr) < 0)
        return stream;
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    int64_t samples = 0;
    while (samples < parameters->sample_rate && av_read_frame(format, packet.get()) >= 0) {
        if (packet->stream_index == index &&
            avcodec_send_packet(stream.codec.get(), packet.get()) >= 0) {
            while (avcodec_receive_frame(stream.codec.get(), frame.get()) >= 0)
                samples += frame->nb_samples;
        }
        av_packet_unref(packet.get());
    }
    return stream;
}

}  // namespace

int main(int argc, char** argv) {
    // Asked for its version, so that the linker keeps it.
    SDL_version sdl{};
    SDL_GetVersion(&sdl);
    const OpenStream stream = argc > 1 ? OpenAndDecodeFirstSecond(argv[1]) : OpenStream{};
    if (argc > 1 && !stream.codec)
        std::fprintf(stderr, "ticking_qt_window: %s does not decode\n", argv[1]);
    qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    tavo::bench::TickingWindow window;
    window.setProperty("libraries", swresample_version() ^ sdl.major);
    window.show();
    return app.exec();
}
