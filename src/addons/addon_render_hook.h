#pragma once
// The add-ons' place in the analyser tick: a hook of the form the tick calls
// with the buffers it filled (the spectrum buffer of kRenderFftFloats floats,
// the sample buffer of kRenderSampleBytes bytes), passing them on to every
// loaded add-on.

#include <functional>

#include "addons/addon_host.h"
#include "audio/audio_library.h"

namespace tavo::addons {

using AddonRenderHookFunction =
    std::function<void(const audio::CHANNELINFO& info, float* spectrum, void* samples,
                       audio::DWORD left, audio::DWORD right)>;

// Feeds `host`, which outlives the hook.
AddonRenderHookFunction AddonRenderHook(AddonHost& host);

}  // namespace tavo::addons
