// What listing the player's own visualization plug-ins costs, as the player
// does at start-up: loading each plug-in of WinampPlugins/ and reading its
// modules' names, in a fresh process each time (a plug-in loads only once),
// median of 5 after a run that warms the file cache:
//   vis_listing_ms                wall time of the listing
//   vis_listing_rss_kb            resident memory it adds
//   vis_listing_private_dirty_kb  of which written pages of the process's own

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/create_audio_library.h"
#include "bench_process.h"
#include "vislib/vis_host.h"

namespace {

using tavo::bench::Median;
using tavo::bench::MonotonicNs;

struct Memory {
    long rssKb = -1;
    long privateDirtyKb = -1;
};

Memory OwnMemory() {
    std::ifstream in("/proc/self/smaps_rollup");
    Memory memory;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        long kb = 0;
        if (!(fields >> key >> kb))
            continue;  // the first line names the mapping range
        if (key == "Rss:")
            memory.rssKb = kb;
        else if (key == "Private_Dirty:")
            memory.privateDirtyKb = kb;
    }
    return memory;
}

// One listing in this process; prints "<ns> <rss kb> <private dirty kb>".
int ListOnce(int argc, char** argv, const std::string& folder) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    auto audio = tavo::audio::CreateAudioLibrary();
    tavo::vislib::VisHost host(*audio, folder);
    const Memory before = OwnMemory();
    const int64_t start = MonotonicNs();
    const std::string list =
        host.FindPlugins(tavo::vislib::KIND_WINAMP, folder, tavo::vislib::FIND_FULL_PATHS, ',');
    int modules = 0;
    std::istringstream paths(list);
    for (std::string path; std::getline(paths, path, ',');) {
        tavo::vislib::VisParam param;
        param.Handle = host.GetPluginHandle(tavo::vislib::KIND_WINAMP, path);
        const int count = host.GetModulePresetCount(&param, path);
        for (int i = 0; i < count; ++i)
            modules += host.GetModulePresetName(&param, i, path).empty() ? 0 : 1;
    }
    const int64_t ns = MonotonicNs() - start;
    const Memory after = OwnMemory();
    if (modules == 0) {
        std::fprintf(stderr, "# bench_vis_listing: no module in %s\n", folder.c_str());
        return 1;
    }
    std::printf("%lld %ld %ld\n", static_cast<long long>(ns), after.rssKb - before.rssKb,
                after.privateDirtyKb - before.privateDirtyKb);
    return 0;
}

}  // namespace

// Without arguments it lists the build's WinampPlugins/; another folder may
// be given for a comparison.
int main(int argc, char** argv) {
    const std::string folder = argc > 2 && std::strcmp(argv[1], "--once") == 0 ? argv[2]
                               : argc > 1                                      ? argv[1]
                                          : std::string(TAVO_BUILD_DIR) + "/WinampPlugins/";
    if (argc > 2 && std::strcmp(argv[1], "--once") == 0)
        return ListOnce(argc, argv, folder);
    std::vector<double> ms, rss, dirty;
    const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --once '" + folder + "'";
    for (int i = 0; i < 6; ++i) {
        FILE* child = popen(("exec " + command).c_str(), "r");
        long long ns = 0;
        long rssKb = 0, dirtyKb = 0;
        const bool read =
            child != nullptr && std::fscanf(child, "%lld %ld %ld", &ns, &rssKb, &dirtyKb) == 3;
        if (child == nullptr || pclose(child) != 0 || !read) {
            std::fprintf(stderr, "# bench_vis_listing: the listing failed\n");
            return 1;
        }
        if (i == 0)
            continue;  // the first run warms the file cache
        ms.push_back(double(ns) / 1e6);
        rss.push_back(double(rssKb));
        dirty.push_back(double(dirtyKb));
    }
    std::printf("vis_listing_ms: %.2f\n", Median(ms));
    std::printf("vis_listing_rss_kb: %.0f\n", Median(rss));
    std::printf("vis_listing_private_dirty_kb: %.0f\n", Median(dirty));
    return 0;
}
