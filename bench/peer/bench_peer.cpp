// Tavo beside Audacious with its Winamp-style GTK interface, the lightest
// skinned player, measured in the same run: each player gets an X server of
// its own (Xvfb, with a window manager where windows are minimised), both
// are pinned to the same two cores with their X servers, and both play the
// same 60 s MP3 tone through SDL's dummy output. Rounds alternate which
// player goes first; every figure is a median over the rounds. Processor
// time is the scheduler's own count of each thread's, to the nanosecond.
//   peer_cpu_ratio                  Tavo's processor time over Audacious'
//                                   while playing, each with its X server
//   peer_idle_cpu_ratio             the same with nothing loaded
//   peer_idle_floor_ratio           a bare window moving a picture as the
//                                   idle title moves, on the X server's
//                                   clock, over Audacious idle: the least
//                                   any 50 Hz picture costs here
//   tick_us                         Tavo's main thread, processor time per
//                                   20 ms tick while playing
//   minimised_playing_core_percent  Tavo playing with every window minimised
//   minimised_stopped_wakeups_per_s Tavo stopped and minimised, wake-ups of
//                                   all its threads
//   windows_shown_to_peer_ratio     exec to Tavo's three skinned windows
//                                   mapped, over exec to Audacious' first
//   peer_rss_ratio, peer_anon_ratio resident and anonymous memory after
//                                   10 s of playing
// Also printed: each player's own figures behind the ratios (peer_*).

#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "bench_process.h"

namespace {

namespace fs = std::filesystem;
using namespace tavo::bench;

// TAVO_PEER_CORES moves both players to other cores when several runs share
// a machine.
std::string Cores() {
    const char* cores = std::getenv("TAVO_PEER_CORES");
    return cores && *cores ? cores : "0,1";
}
constexpr int Rounds = 5;

void Stop(pid_t pid) {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Starts `binary` pinned to the benchmark's cores.
pid_t SpawnPinned(const std::string& binary, const std::vector<std::string>& args) {
    std::vector<std::string> all{"-c", Cores(), binary};
    all.insert(all.end(), args.begin(), args.end());
    return Spawn("taskset", all);
}

// Context switches of every thread of a process so far: each is a wake-up.
long WakeUps(pid_t pid) {
    long total = 0;
    std::error_code error;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

// Processor seconds of one thread, exact.
double ThreadCpuSeconds(pid_t pid, pid_t tid) {
    return double(
               ThreadRuntimeNs("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid))) /
           1e9;
}

// An Xvfb of its own, pinned with the player, optionally with a window
// manager; DISPLAY points at it while it lives.
class XServer {
  public:
    explicit XServer(bool withWindowManager) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        pid_ = SpawnPinned("Xvfb", {"-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten",
                                    "tcp", "-noreset"});
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        if (withWindowManager) {
            windowManager_ = SpawnPinned("sh", {"-c", "exec openbox --sm-disable >/dev/null 2>&1"});
            Sleep(0.5);
        }
    }
    ~XServer() {
        Stop(windowManager_);
        Stop(pid_);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    pid_t pid() const { return pid_; }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    pid_t windowManager_ = -1;
    std::string display_;
};

// Watches an X server for top-level windows being mapped.
class MapWatcher {
  public:
    explicit MapWatcher(const std::string& display) {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~MapWatcher() { xcb_disconnect(connection_); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    // Nanoseconds from `start` until `wanted` windows at least `minWidth`
    // wide are mapped; -1 after `timeout` seconds.
    int64_t WaitForWindows(int64_t start, int wanted, int minWidth, double timeout) {
        int seen = 0;
        while (MonotonicNs() - start < int64_t(timeout * 1e9)) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (event == nullptr) {
                if (xcb_connection_has_error(connection_))
                    return -1;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t window =
                mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
            const int64_t at = MonotonicNs();
            std::free(event);
            if (mapped && Width(window) >= minWidth && ++seen == wanted)
                return at - start;
        }
        return -1;
    }

  private:
    int Width(xcb_window_t window) {
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        const int width = reply ? reply->width : 0;
        std::free(reply);
        return width;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

struct Player {
    std::string name;
    // Makes the fresh home (and folders) of the next start.
    std::function<void()> prepare;
    // Starts the player with `args` on the current DISPLAY in the home that
    // prepare made.
    std::function<pid_t(const std::vector<std::string>& args)> launch;
    pid_t start(const std::vector<std::string>& args) const {
        prepare();
        return launch(args);
    }
    // How many skinned windows it shows, and how narrow they may be.
    int windows;
    int minWidth;
};

// A fresh folder for one start.
fs::path FreshFolder(const fs::path& work, const std::string& name) {
    const fs::path folder = work / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    chmod(folder.c_str(), 0700);
    return folder;
}

// Tavo runs from a copy of the built player that keeps its config.ini beside
// it; each start gets a copy of that folder and a fresh runtime folder.
Player MakeTavo(const fs::path& build, const fs::path& work) {
    const fs::path app = work / "tavo-app";
    fs::create_directories(app);
    for (const char* data :
         {"tavo", "Skins", "Plugins", "WinampPlugins", "TavoShell.dpi", "config.ini",
          "libtavo-player.so", "libtavo-audio.so", "libtavo-decode.so"}) {
        if (fs::exists(build / data))
            fs::copy(build / data, app / data,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    return {"tavo",
            [work, app] {
                const fs::path run = FreshFolder(work, "tavo-run");
                fs::copy(app, run / "app", fs::copy_options::recursive);
                setenv("XDG_RUNTIME_DIR", FreshFolder(work, "tavo-runtime").c_str(), 1);
                setenv("HOME", FreshFolder(work, "tavo-home").c_str(), 1);
            },
            [work](const std::vector<std::string>& args) {
                return SpawnPinned((work / "tavo-run" / "app" / "tavo").string(), args);
            },
            3, 275};
}

// The floor of the idle figure, started like a player.
Player MakeFloor(const fs::path& build) {
    return {"floor", [] {},
            [build](const std::vector<std::string>&) {
                return SpawnPinned((build / "bench" / "server_clock_window").string(), {});
            },
            1, 159};
}

// Audacious with the Winamp-style interface and SDL output, all three of its
// windows shown and its analyser on, as Tavo starts.
Player MakeAudacious(const fs::path& work) {
    const fs::path seed = work / "audacious-seed";
    fs::create_directories(seed);
    {
        XServer x(false);
        setenv("HOME", seed.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", FreshFolder(work, "aud-runtime").c_str(), 1);
        // Audacious writes its plug-in registry as it quits.
        const pid_t first = Spawn("audacious", {"-G"});
        Sleep(2);
        kill(first, SIGTERM);
        for (int i = 0; i < 50 && waitpid(first, nullptr, WNOHANG) == 0; ++i)
            Sleep(0.1);
        Stop(first);
    }
    const fs::path config = seed / ".config/audacious";
    if (!fs::exists(config / "plugin-registry"))
        return {};
    std::ifstream in(config / "plugin-registry");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each plug-in's block names its file first and says "enabled N" last.
    auto enable = [&text](const std::string& file, bool on) {
        const size_t at = text.find("/" + file + "\n");
        const size_t flag = at == std::string::npos ? at : text.find("\nenabled ", at);
        if (flag != std::string::npos)
            text[flag + 9] = on ? '1' : '0';
    };
    enable("gtkui.so", false);
    enable("skins.so", true);
    enable("alsa.so", false);
    enable("pulse_audio.so", false);
    enable("sdlout.so", true);
    std::ofstream(config / "plugin-registry") << text;
    std::ofstream(config / "config", std::ios::app)
        << "\n[skins]\nplayer_shaded=FALSE\nplaylist_visible=TRUE\nequalizer_visible=TRUE\n"
           "vis_type=0\nanalyzer_type=1\n";
    return {"audacious",
            [work, seed] {
                const fs::path home = FreshFolder(work, "aud-home");
                fs::copy(seed, home, fs::copy_options::recursive);
                setenv("HOME", home.c_str(), 1);
                setenv("XDG_RUNTIME_DIR", FreshFolder(work, "aud-runtime").c_str(), 1);
            },
            [](const std::vector<std::string>& args) {
                std::vector<std::string> all{"-G"};
                all.insert(all.end(), args.begin(), args.end());
                return SpawnPinned("audacious", all);
            },
            1, 1};
}

struct Sample {
    double corePercent = -1;  // the player and its X server
    double tickUs = -1;
    double rss = -1, anon = -1;
};

// Plays (or idles, without a file) for `settle` seconds, then measures over
// `span` seconds.
Sample Measure(const Player& player, const std::vector<std::string>& args, double settle,
               double span) {
    XServer x(false);
    const pid_t pid = player.start(args);
    Sleep(settle);
    Sample sample;
    std::tie(sample.rss, sample.anon) = Memory(pid);
    const ProcessorClock playerCpu(pid), serverCpu(x.pid());
    const double main = ThreadCpuSeconds(pid, pid);
    const int64_t from = MonotonicNs();
    Sleep(span);
    const double seconds = double(MonotonicNs() - from) / 1e9;
    sample.corePercent = 100.0 * (playerCpu.Seconds() + serverCpu.Seconds()) / seconds;
    sample.tickUs = 1e6 * (ThreadCpuSeconds(pid, pid) - main) / (seconds / 0.020);
    Stop(pid);
    return sample;
}

// Exec to the player's skinned windows being mapped, in ms.
double WindowsShownMs(const Player& player) {
    XServer x(false);
    MapWatcher watcher(x.display());
    // From exec: the copy of the player's folder and home is not its start.
    player.prepare();
    const int64_t start = MonotonicNs();
    const pid_t pid = player.launch({});
    const int64_t ns = watcher.WaitForWindows(start, player.windows, player.minWidth, 10);
    Stop(pid);
    return ns < 0 ? -1 : double(ns) / 1e6;
}

// Minimises every window of `pid` through the window manager.
void MinimiseAll(pid_t pid) {
    const std::string command = "xdotool search --pid " + std::to_string(pid) +
                                " 2>/dev/null | while read w; do xdotool windowminimize $w; done";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "bench_peer: xdotool could not minimise the windows\n");
}

// Tavo minimised: processor percent playing and wake-ups a second stopped.
std::pair<double, double> Minimised(const Player& tavo, const std::string& tone) {
    std::pair<double, double> result{-1, -1};
    for (const bool playing : {true, false}) {
        XServer x(true);
        const pid_t pid =
            tavo.start(playing ? std::vector<std::string>{tone} : std::vector<std::string>{});
        Sleep(3);
        MinimiseAll(pid);
        Sleep(3);
        const ProcessorClock cpu(pid);
        const long wakeUps = WakeUps(pid);
        const int64_t from = MonotonicNs();
        Sleep(10);
        const double seconds = double(MonotonicNs() - from) / 1e9;
        if (playing)
            result.first = 100.0 * cpu.Seconds() / seconds;
        else
            result.second = double(WakeUps(pid) - wakeUps) / seconds;
        Stop(pid);
    }
    return result;
}

}  // namespace

int main() {
    if (std::system("command -v audacious >/dev/null && command -v openbox >/dev/null") != 0) {
        std::fprintf(stderr, "bench_peer: audacious or openbox is not installed\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path work =
        fs::temp_directory_path() / ("tavo-bench-peer-" + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string tone = (work / "tone.mp3").string();
    const std::string make =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=f=440:d=60 -ac 2 "
        "-b:a 192k '" +
        tone + "'";
    if (std::system(make.c_str()) != 0) {
        std::fprintf(stderr, "bench_peer: ffmpeg could not make the tone\n");
        return 1;
    }
    const Player tavo = MakeTavo(TAVO_BUILD_DIR, work);
    const Player audacious = MakeAudacious(work);
    if (!audacious.launch) {
        std::fprintf(stderr, "bench_peer: Audacious wrote no plug-in registry\n");
        return 1;
    }
    const Player floor = MakeFloor(TAVO_BUILD_DIR);
    const Player* players[] = {&tavo, &audacious};

    std::vector<double> playing[2], idle[2], shown[2], rss[2], anon[2], ticks, floorIdle;
    for (int round = 0; round < Rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            const int p = (round + k) % 2;
            const Sample play = Measure(*players[p], {tone}, 8, 12);
            playing[p].push_back(play.corePercent);
            rss[p].push_back(play.rss);
            anon[p].push_back(play.anon);
            if (p == 0)
                ticks.push_back(play.tickUs);
            idle[p].push_back(Measure(*players[p], {}, 4, 8).corePercent);
            shown[p].push_back(WindowsShownMs(*players[p]));
        }
        floorIdle.push_back(Measure(floor, {}, 4, 8).corePercent);
    }
    const auto [minimisedPercent, minimisedWakeUps] = Minimised(tavo, tone);
    fs::remove_all(work);

    auto ratio = [](const std::vector<double>& ours, const std::vector<double>& theirs) {
        return Median(ours) / Median(theirs);
    };
    std::printf("peer_cpu_ratio: %.2f\n", ratio(playing[0], playing[1]));
    std::printf("peer_idle_cpu_ratio: %.2f\n", ratio(idle[0], idle[1]));
    std::printf("peer_tavo_playing_core_percent: %.2f\n", Median(playing[0]));
    std::printf("peer_audacious_playing_core_percent: %.2f\n", Median(playing[1]));
    std::printf("peer_tavo_idle_core_percent: %.2f\n", Median(idle[0]));
    std::printf("peer_audacious_idle_core_percent: %.2f\n", Median(idle[1]));
    std::printf("peer_idle_floor_ratio: %.2f\n", ratio(floorIdle, idle[1]));
    std::printf("peer_idle_floor_core_percent: %.2f\n", Median(floorIdle));
    std::printf("tick_us: %.1f\n", Median(ticks));
    std::printf("minimised_playing_core_percent: %.2f\n", minimisedPercent);
    std::printf("minimised_stopped_wakeups_per_s: %.1f\n", minimisedWakeUps);
    std::printf("windows_shown_to_peer_ratio: %.2f\n", ratio(shown[0], shown[1]));
    std::printf("peer_tavo_windows_shown_ms: %.1f\n", Median(shown[0]));
    std::printf("peer_audacious_window_shown_ms: %.1f\n", Median(shown[1]));
    std::printf("peer_rss_ratio: %.2f\n", ratio(rss[0], rss[1]));
    std::printf("peer_anon_ratio: %.2f\n", ratio(anon[0], anon[1]));
    std::printf("peer_tavo_rss_mb: %.1f\n", Median(rss[0]));
    std::printf("peer_audacious_rss_mb: %.1f\n", Median(rss[1]));
    return 0;
}
