#pragma once
// What SDL's audio drivers answer, for a person to read when no output opens,
// and the quiet that asking them needs.

#include <string>

namespace tavo::audio {

// ALSA prints its own complaints (a missing card, an unknown PCM) straight to
// standard error while SDL tries it; they are the drivers' answers, reported
// once in the library's own words instead. Idempotent.
void QuietAlsaErrors();

// Tries each audio driver SDL would try (those SDL_AUDIODRIVER names, when
// set) and opens its default output: "pulseaudio: Connection refused; alsa:
// cannot open the output: ...". Only while SDL's audio subsystem is not in
// use by this process.
std::string DiagnoseSdlAudio();

}  // namespace tavo::audio
