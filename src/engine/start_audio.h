#pragma once
// Brings up the audio library once per run.

#include "audio/audio_library.h"
#include "engine/user_messages.h"

namespace tavo::engine {

// Checks the library version, opens output device 1 at 44100 Hz and starts
// output. Failures are shown through `messages`, each box with the library's
// reason below its text. Returns true when output was started; the caller
// ends the process otherwise.
bool StartAudio(audio::AudioLibrary& audio, UserMessages& messages);

}  // namespace tavo::engine
