#pragma once
// What the equalizer window settles with the audio library when it is
// created: the versions of the library and of its effects (a wrong one is
// reported and the player asked to end once start-up is done), floating-point
// effect processing, and whether floating-point streams can be made.

#include <functional>

#include "audio/audio_library.h"
#include "engine/user_messages.h"

namespace tavo::equalizer {

// Returns the creation flags for every stream the player opens: SAMPLE_FLOAT
// when a floating-point stream could be made, else 0. Before the output
// device is started no stream can be made, so start-up always gets 0.
audio::DWORD SetUpEffects(audio::AudioLibrary& audio, engine::UserMessages& messages,
                          const std::function<void()>& requestTerminate);

}  // namespace tavo::equalizer
