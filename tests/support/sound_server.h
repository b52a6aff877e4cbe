#pragma once
// A real PulseAudio daemon of the caller's own, for tests and benchmarks of
// what reaches a desktop's sound server: a null sink "tavo_test" at 44.1 kHz,
// reached through a socket in a private folder (PULSE_SERVER points there
// while the object lives), and a recorder of the sink's monitor.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tavo::testing {

class SoundServer {
  public:
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Starts the daemon and waits until it answers; false (with Why()) when
    // it cannot start here.
    bool Start();
    // Ends the daemon at once, as a crash or a restart would.
    void Kill();
    bool Running() const { return pid_ > 0; }
    const std::string& Why() const { return why_; }

    // `pactl <args>`'s standard output.
    std::string Pactl(const std::string& args) const;
    // Lines of `pactl list short <what>` ("sink-inputs", "source-outputs").
    std::vector<std::string> ListShort(const std::string& what) const;

  private:
    std::string dir_;
    std::string socket_;
    std::string why_;
    pid_t pid_ = -1;
};

// Records the null sink's monitor as 44.1 kHz stereo floats while it lives.
class MonitorRecorder {
  public:
    explicit MonitorRecorder(const SoundServer& server);
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;
    // Stops recording; the interleaved frames recorded so far.
    std::vector<float> Stop();
    // The frames recorded so far, recording on.
    std::vector<float> SoFar() const;

  private:
    std::string file_;
    pid_t pid_ = -1;
};

// Root mean square of both channels of `frames` stereo frames from `from`.
double StereoRms(const std::vector<float>& stereo, size_t from, size_t frames);

}  // namespace tavo::testing
