#include "engine/start_audio.h"

namespace tavo::engine {

namespace {
constexpr audio::DWORD ExpectedVersionHigh = 0x0204;
constexpr int DefaultRecordingDevice = -1;
constexpr int OutputDevice = 1;
constexpr audio::DWORD OutputFrequency = 44100;
}  // namespace

bool StartAudio(audio::AudioLibrary& audio, UserMessages& messages) {
    audio.SetConfig(audio::CONFIG_FLOATDSP, 1);
    if ((audio.GetVersion() >> 16) != ExpectedVersionHigh)
        messages.ShowError(QStringLiteral("Error Version Bass.dll"));
    // Nothing is ever recorded: the probe only has to be made, and a machine
    // without a recording device still plays.
    audio.RecordInit(DefaultRecordingDevice);
    if (!audio.Init(OutputDevice, OutputFrequency, 0, nullptr))
        messages.ShowError(QStringLiteral("Error Initialization DirectSound"));
    const bool started = audio.Start();
    if (!started)
        messages.ShowError(QStringLiteral("Not DirectSound Play"));
    return started;
}

}  // namespace tavo::engine
