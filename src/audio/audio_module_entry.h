#pragma once
// The one symbol the audio module exports: it makes the real library.
//
// The module and the player are built from the same tree, but an installed
// module may be older or newer than the player that loads it: the entry
// makes nothing unless both agree on the interface version, which changes
// whenever AudioLibrary's operations change.

#include <cstdint>

#include "audio/audio_library.h"

namespace tavo::audio {

inline constexpr uint32_t kAudioModuleInterface = 2;
inline constexpr char kAudioModuleEntry[] = "tavo_audio_create_library";

// A new library owned by the caller, or null for another interface version.
using AudioModuleEntry = AudioLibrary* (*)(uint32_t interfaceVersion);

}  // namespace tavo::audio
