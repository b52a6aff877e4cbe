#pragma once
// The one way player code obtains the real audio library.

#include <memory>

#include "audio/audio_library.h"

namespace tavo::audio {

std::unique_ptr<AudioLibrary> CreateAudioLibrary();

}  // namespace tavo::audio
