/*
 * Runs PulseAudio's command-line programs as child processes and reads their output back from
 * temporary files. The SoundServer constructor puts its socket into the process environment, which
 * Spawn hands to each child, so the daemon, pactl and parec meet there. A SoundServer therefore
 * has to be constructed and started before a MonitorRecorder, and should outlive it. End signals
 * and reaps a child.
 */
#include "support/sound_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tavo::testing {

namespace {
// Starts argv with stdout (and stderr) sent to `out`; -1 when it cannot.
pid_t Spawn(const std::vector<std::string>& args, const std::string& out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the arguments by this null. The other pointers borrow from
    // `args`, which outlives the call.
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The guard matters: kill() with 0 or -1 would signal a whole group of processes. Waiting leaves
// no zombie, and resetting `pid` makes a second End do nothing.
void End(pid_t& pid, int signal) {
    if (pid <= 0)
        return;
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

SoundServer::SoundServer() {
    char pattern[] = "/tmp/tavo-pulse.XXXXXX";
    // mkdtemp fills in the X's in place, hence the writable array. On failure dir_ stays empty,
    // which Start() reports.
    if (mkdtemp(pattern))
        dir_ = pattern;
    socket_ = dir_ + "/native";
    setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
    // The daemon keeps its own state here, not in the user's home.
    setenv("PULSE_STATE_PATH", dir_.c_str(), 1);
    setenv("PULSE_RUNTIME_PATH", dir_.c_str(), 1);
}

SoundServer::~SoundServer() {
    Kill();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    unsetenv("PULSE_SERVER");
}

bool SoundServer::Start() {
    if (dir_.empty()) {
        why_ = "no private folder";
        return false;
    }
    // Without the default script (-n) only the two modules named here load. Staying in the
    // foreground keeps pid_ the daemon's own, so that End and waitpid reach it.
    pid_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                  "--disable-shm=yes", "-L", "module-null-sink sink_name=tavo_test rate=44100",
                  "-L", "module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1"},
                 dir_ + "/daemon.log");
    if (pid_ <= 0) {
        why_ = "pulseaudio could not be started";
        return false;
    }
    // 100 tries with 50 ms pauses make the 5 s, plus the time pactl itself takes.
    for (int i = 0; i < 100; ++i) {
        if (Pactl("info").find("Server Name") != std::string::npos)
            return true;
        int status = 0;
        // WNOHANG gives 0 while the daemon runs. Once it has ended, this call reaps it, so pid_
        // must be cleared before End could signal a reused number.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            why_ = "pulseaudio ended at once: " + ReadAll(dir_ + "/daemon.log");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why_ = "pulseaudio did not answer within 5 s";
    Kill();
    return false;
}

void SoundServer::Kill() {
    End(pid_, SIGKILL);
    std::error_code ec;
    // A killed daemon cannot remove its own socket file.
    std::filesystem::remove(socket_, ec);
}

std::string SoundServer::Pactl(const std::string& args) const {
    const std::string out = dir_ + "/pactl.out";
    std::vector<std::string> argv{"pactl"};
    // Words are split at white space without quoting, so one argument cannot hold a space. Calls
    // share one output file and must not overlap.
    std::istringstream words(args);
    for (std::string w; words >> w;)
        argv.push_back(w);
    pid_t pid = Spawn(argv, out);
    if (pid <= 0)
        return {};
    int status = 0;
    ::waitpid(pid, &status, 0);
    return ReadAll(out);
}

std::vector<std::string> SoundServer::ListShort(const std::string& what) const {
    std::vector<std::string> lines;
    std::istringstream text(Pactl("list short " + what));
    for (std::string line; std::getline(text, line);) {
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

MonitorRecorder::MonitorRecorder(const SoundServer&) {
    char pattern[] = "/tmp/tavo-monitor.XXXXXX";
    const int fd = mkstemp(pattern);
    // Only the name is needed: Spawn opens the file again for parec.
    if (fd >= 0)
        ::close(fd);
    file_ = pattern;
    pid_ = Spawn({"parec", "-d", "tavo_test.monitor", "--format=float32le", "--rate=44100",
                  "--channels=2", "--latency-msec=20", "--raw"},
                 file_);
}

MonitorRecorder::~MonitorRecorder() {
    End(pid_, SIGTERM);
    std::remove(file_.c_str());
}

std::vector<float> MonitorRecorder::SoFar() const {
    const std::string bytes = ReadAll(file_);
    // Only whole 8-byte frames count, as parec may be in the middle of a write: 20 bytes give 20 /
    // 8 * 2 = 4 floats.
    std::vector<float> frames(bytes.size() / (2 * sizeof(float)) * 2);
    std::copy_n(bytes.data(), frames.size() * sizeof(float),
                reinterpret_cast<char*>(frames.data()));
    return frames;
}

std::vector<float> MonitorRecorder::Stop() {
    End(pid_, SIGTERM);
    return SoFar();
}

double StereoRms(const std::vector<float>& stereo, size_t from, size_t frames) {
    double sum = 0;
    size_t n = 0;
    // `i` counts samples, two per frame: from 10 with 5 frames reads samples 20 to 29. A range
    // past the end is cut short, and an empty one gives 0.
    for (size_t i = 2 * from; i < stereo.size() && i < 2 * (from + frames); ++i, ++n)
        sum += double(stereo[i]) * stereo[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

}  // namespace tavo::testing
