#pragma once
// What the recording test plug-in saw. Each built copy of the plug-in keeps
// its own log, found through its exported recordingLog().

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "winamp_vis.h"

struct RecordingLog {
    std::mutex mutex;
    std::vector<std::string> calls;  // "Init 0", "Quit 1", ...
    int renders = 0;
    std::thread::id renderThread;
    bool renderThreadChanged = false;
    int sRate = 0;
    int nCh = 0;
    unsigned char spectrum[2][VIS_SAMPLES] = {};
    unsigned char waveform[2][VIS_SAMPLES] = {};
    tavoVisSongInfo song{};
    bool hadSong = false;

    std::atomic<int> initResult{0};  // what Init returns
    std::atomic<int> stopAfter{-1};  // Render asks to stop after this many calls
    std::atomic<bool> hangInRender{false};
    std::atomic<bool> inHang{false};

    void Reset() {
        std::lock_guard lock(mutex);
        calls.clear();
        renders = 0;
        renderThread = {};
        renderThreadChanged = false;
        sRate = nCh = 0;
        std::memset(spectrum, 0, sizeof(spectrum));
        std::memset(waveform, 0, sizeof(waveform));
        song = tavoVisSongInfo{};
        hadSong = false;
        initResult = 0;
        stopAfter = -1;
        hangInRender = false;
    }
};

using RecordingLogFunction = RecordingLog* (*)();
