#pragma once
// Play time and average bit rate of a track from what the audio library
// reports about its stream.

#include <cstdint>

#include "audio/audio_library.h"

namespace tavo::playlist {

// Seconds rounded to whole seconds, halves away from zero. A negative or
// non-finite length (the library could not measure the stream) gives 0.
int64_t WholeSeconds(float seconds);

// Average bit rate in kbit/s: fileSize / (125 * seconds) + 0.5, rounded to
// the nearest integer with ties to even. 0 when the length is zero or
// unknown or the size is unknown; at most INT32_MAX.
int32_t AverageBitRate(audio::QWORD fileSize, float seconds);

// The stream's length in seconds, as a float; negative when unknown.
float StreamSeconds(audio::AudioLibrary& audio, audio::HSTREAM handle);

}  // namespace tavo::playlist
