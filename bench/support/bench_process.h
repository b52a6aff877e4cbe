#pragma once
// What the benchmarks of the real player share: the clock they time with,
// starting a program, and the median of their runs.

#include <spawn.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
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

}  // namespace tavo::bench
