#pragma once
// The library that a player without its audio module talks to: every call
// fails without effect and returns its type's error value, as calls on a dead
// handle do.

#include "audio/audio_library.h"

namespace tavo::audio {

class FailedAudioLibrary final : public AudioLibrary {
  public:
// Every operation ignores what it is given.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define TAVO_FAIL_AUDIO_OPERATION(Result, Name, Parameters, Arguments, Failure) \
    Result Name Parameters override {                                           \
        return Failure;                                                         \
    }
    TAVO_AUDIO_OPERATIONS(TAVO_FAIL_AUDIO_OPERATION)
#undef TAVO_FAIL_AUDIO_OPERATION
#pragma GCC diagnostic pop
};

}  // namespace tavo::audio
