// The entry of the audio module (libtavo-audio.so).

#include "audio/audio_module_entry.h"

#include "audio/audio_library_impl.h"

extern "C" __attribute__((visibility("default"))) tavo::audio::AudioLibrary*
tavo_audio_create_library(uint32_t interfaceVersion) {
    if (interfaceVersion != tavo::audio::kAudioModuleInterface) {
        return nullptr;
    }
    // Ownership passes to the loader, which wraps it at once.
    return std::make_unique<tavo::audio::FfmpegAudioLibrary>().release();
}
