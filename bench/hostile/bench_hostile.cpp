// What hostile inputs cost:
//   hostile_open_s  seconds to refuse a 4 GB sparse file of zeros named .mp3,
//                   .wav or .ogg, the worst of the three
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "audio/create_audio_library.h"

namespace fs = std::filesystem;
using namespace tavo;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double WorstRefusal(const fs::path& folder) {
    std::unique_ptr<audio::AudioLibrary> library = audio::CreateAudioLibrary();
    library->Init(0, 44100, 0, nullptr);
    double worst = 0;
    for (const char* ext : {".mp3", ".wav", ".ogg"}) {
        const fs::path file = folder / (std::string("zeros") + ext);
        std::ofstream{file};
        fs::resize_file(file, uintmax_t(4) << 30);
        const auto start = std::chrono::steady_clock::now();
        const audio::HSTREAM stream = library->StreamCreateFile(false, file.string(), 0, 0, 0);
        const double seconds = Seconds(start);
        std::fprintf(stderr, "%s: %.3f s%s\n", ext, seconds, stream ? " (opened!)" : "");
        worst = std::max(worst, seconds);
        fs::remove(file);
    }
    library->Free();
    return worst;
}

}  // namespace

int main() {
    av_log_set_level(AV_LOG_QUIET);
    const fs::path folder =
        fs::path(TAVO_BUILD_DIR) / ("bench-hostile-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::printf("hostile_open_s: %.3f\n", WorstRefusal(folder));
    fs::remove_all(folder);
    return 0;
}
