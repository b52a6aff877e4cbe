#pragma once
// What the benchmarks of the real player share: the clock they time with,
// starting a program, the median of their runs, and what /proc says of a
// running process.

#include <spawn.h>
#include <sys/types.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace tavo::bench {

inline int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Starts `binary` (a path, or a name looked up in PATH) with `args` in this
// process's environment; -1 when it cannot be started.
inline pid_t Spawn(const std::string& binary, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

// -1 without values.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Resident and anonymous memory of a process in MB, from smaps_rollup.
inline std::pair<double, double> Memory(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    double rss = -1, priv = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        long kb = 0;
        if (!(fields >> key >> kb)) {
            continue;  // the first line names the mapping range
        }
        if (key == "Rss:")
            rss = double(kb) / 1024;
        else if (key == "Anonymous:")
            priv += double(kb) / 1024;
    }
    return {rss, priv};
}

// User + system time in seconds from a /proc stat file: a process's
// (/proc/PID/stat) or one of its threads' (/proc/PID/task/TID/stat).
inline double StatCpuSeconds(const std::string& statFile) {
    std::ifstream in(statFile);
    std::string line;
    std::getline(in, line);
    // Fields after the command's closing parenthesis; utime and stime are the
    // 12th and 13th of them.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 12)
            utime = std::stol(field);
        if (i == 13)
            stime = std::stol(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// User + system time of a process in seconds.
inline double CpuSeconds(pid_t pid) {
    return StatCpuSeconds("/proc/" + std::to_string(pid) + "/stat");
}

// Processor time of each thread of a process in nanoseconds, from the
// scheduler's own accounting (/proc/PID/task/TID/schedstat), which is exact
// where the stat files count in ticks of 10 ms.
// -1 for a thread that is gone.
inline int64_t ThreadRuntimeNs(const std::filesystem::path& task) {
    std::ifstream in(task / "schedstat");
    int64_t ns = -1;
    in >> ns;
    return ns;
}

inline std::map<std::string, int64_t> ThreadRuntimesNs(pid_t pid) {
    std::map<std::string, int64_t> runtimes;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        const int64_t ns = ThreadRuntimeNs(task.path());
        if (ns >= 0)
            runtimes[task.path().filename().string()] = ns;
    }
    return runtimes;
}

// Processor seconds a process spends from its construction on: the
// scheduler's figures of its threads, unless a thread ended meanwhile and
// took its figure along; then the process's own, in ticks.
class ProcessorClock {
  public:
    explicit ProcessorClock(pid_t pid)
        : pid_(pid), start_(ThreadRuntimesNs(pid)), startTicks_(CpuSeconds(pid)) {}
    double Seconds() const {
        const std::map<std::string, int64_t> now = ThreadRuntimesNs(pid_);
        int64_t ns = 0;
        for (const auto& [thread, before] : start_) {
            const auto after = now.find(thread);
            if (after == now.end())
                return CpuSeconds(pid_) - startTicks_;
            ns += after->second - before;
        }
        for (const auto& [thread, after] : now)
            if (start_.count(thread) == 0)
                ns += after;
        return double(ns) / 1e9;
    }

  private:
    pid_t pid_;
    std::map<std::string, int64_t> start_;
    double startTicks_;
};

// User + system time of a process over the next `seconds`, percent of one
// core.
inline double CorePercentOver(pid_t pid, int seconds) {
    const double before = CpuSeconds(pid);
    const int64_t start = MonotonicNs();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double cpu = CpuSeconds(pid) - before;
    return 100.0 * cpu / (double(MonotonicNs() - start) / 1e9);
}

// Context switches of every thread of this process but the calling one: each
// is a wake-up.
inline long OtherThreadsSwitches() {
    long total = 0;
    const std::string self = std::to_string(gettid());
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        if (task.path().filename() == self)
            continue;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

}  // namespace tavo::bench
