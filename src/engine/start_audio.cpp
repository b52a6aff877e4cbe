#include "engine/start_audio.h"

namespace tavo::engine {

namespace {
constexpr audio::DWORD ExpectedVersionHigh = 0x0204;
constexpr int OutputDevice = 1;
constexpr audio::DWORD OutputFrequency = 44100;

// The box's own words, then why the library failed, when it says.
QString WithCause(const QString& text, audio::AudioLibrary& audio) {
    const QString cause = QString::fromStdString(audio.ErrorText());
    return cause.isEmpty() ? text : text + QStringLiteral("\n\n") + cause;
}
}  // namespace

bool StartAudio(audio::AudioLibrary& audio, UserMessages& messages) {
    audio.SetConfig(audio::CONFIG_FLOATDSP, 1);
    if ((audio.GetVersion() >> 16) != ExpectedVersionHigh)
        messages.ShowError(QStringLiteral("Error Version Bass.dll"));
    // Nothing is ever recorded, so no recording device is opened: on a
    // desktop that would show the microphone in use.
    if (!audio.Init(OutputDevice, OutputFrequency, 0, nullptr))
        messages.ShowError(WithCause(QStringLiteral("Error Initialization DirectSound"), audio));
    const bool started = audio.Start();
    if (!started)
        messages.ShowError(WithCause(QStringLiteral("Not DirectSound Play"), audio));
    return started;
}

}  // namespace tavo::engine
