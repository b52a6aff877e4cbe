// The entry of the audio module (libtavo-audio.so).

#include "audio/audio_module_entry.h"

#include "audio/create_audio_library.h"

extern "C" __attribute__((visibility("default"))) tavo::audio::AudioLibrary*
tavo_audio_create_library(uint32_t interfaceVersion) {
    if (interfaceVersion != tavo::audio::kAudioModuleInterface) {
        return nullptr;
    }
    // Ownership passes to the loader, which wraps it at once.
    return tavo::audio::CreateAudioLibrary().release();
}
