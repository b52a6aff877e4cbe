// A visualization plug-in that records what the host hands it. Built several
// times under different names (RECORDING_NAME) with RECORDING_MODULES
// modules.

#include <chrono>
#include <string>

#include "recording_plugin_log.h"

namespace {

// Shared by all modules of this copy. The mutex guards the plain fields; the atomics can be set by
// a test while a module runs.
RecordingLog log;

// Appends the module's index to the call, as in "Init 0". The index is read through userData,
// which GetModule has to have set.
void Note(winampVisModule* module, const char* call) {
    std::lock_guard lock(log.mutex);
    log.calls.push_back(std::string(call) + " " +
                        std::to_string(*static_cast<int*>(module->userData)));
}

void Config(winampVisModule* module) {
    Note(module, "Config");
}

int Init(winampVisModule* module) {
    Note(module, "Init");
    return log.initResult.load();
}

int Render(winampVisModule* module) {
    // Spins without holding the mutex, so a test can still read the log while a module hangs here.
    while (log.hangInRender.load()) {
        log.inHang = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    log.inHang = false;
    std::lock_guard lock(log.mutex);
    ++log.renders;
    // A default id means that nothing has rendered since the last reset, so the first call is no
    // change of thread. Two modules rendering on different threads do count as one.
    if (log.renderThread != std::thread::id() && log.renderThread != std::this_thread::get_id())
        log.renderThreadChanged = true;
    log.renderThread = std::this_thread::get_id();
    log.sRate = module->sRate;
    log.nCh = module->nCh;
    std::memcpy(log.spectrum, module->spectrumData, sizeof(log.spectrum));
    std::memcpy(log.waveform, module->waveformData, sizeof(log.waveform));
    const auto* host = static_cast<const tavoVisHost*>(module->hwndParent);
    // The size tells whether the host's structure is large enough to hold the members used here.
    if (host != nullptr && host->size >= int(sizeof(tavoVisHost)))
        log.hadSong = host->getSongInfo(host, &log.song) != 0;
    // Counts the renders of all modules together. With 3, the first two calls return 0 and the
    // third returns 1; a negative value never stops.
    const int stopAfter = log.stopAfter.load();
    return stopAfter >= 0 && log.renders >= stopAfter ? 1 : 0;
}

void Quit(winampVisModule* module) {
    Note(module, "Quit");
}

int indices[RECORDING_MODULES];
std::string names[RECORDING_MODULES];
winampVisModule modules[RECORDING_MODULES];
char description[] = RECORDING_NAME;

winampVisModule* GetModule(int i) {
    if (i < 0 || i >= RECORDING_MODULES)
        return nullptr;
    // Render doubles as the mark of a filled entry. Later calls return the same module unchanged,
    // so pointers handed out earlier stay good.
    if (modules[i].Render == nullptr) {
        indices[i] = i;
        names[i] = std::string(RECORDING_NAME) + " " + std::to_string(i + 1);
        // Points into the static string, which must not be changed afterwards.
        modules[i].description = names[i].data();
        modules[i].delayMs = 10;
        modules[i].spectrumNch = 2;
        modules[i].waveformNch = 2;
        modules[i].Config = &Config;
        modules[i].Init = &Init;
        modules[i].Render = &Render;
        modules[i].Quit = &Quit;
        modules[i].userData = &indices[i];
    }
    return &modules[i];
}

winampVisHeader header = {VIS_HDRVER, description, &GetModule};

}  // namespace

extern "C" __attribute__((visibility("default"))) winampVisHeader* winampVisGetHeader() {
    return &header;
}

extern "C" __attribute__((visibility("default"))) RecordingLog* recordingLog() {
    return &log;
}
