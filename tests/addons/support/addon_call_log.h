#pragma once
// The call log of the recording test add-ons. The log lives in a shared
// library of its own, loaded once by the test executable, so that every
// add-on the host loads writes into the same log the test reads.

#include "tavo_addon.h"

#ifdef __cplusplus
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

extern "C" {
#endif

// One call: "load" and "unload" (the library's constructor and destructor),
// "Init" (value: the stream), "GetName", "GetAuthor", "Run", "RunEnd".
void AddonLogCall(const char* addon, const char* call, uint32_t value);
// One Render call with copies of what it received.
void AddonLogRender(const char* addon, const TAVO_CHANNELINFO* info, const float* fft,
                    const void* samples, uint32_t left, uint32_t right);
// Called by the add-ons' Run between "Run" and "RunEnd": what the test set.
void AddonLogRunHook(void);

#ifdef __cplusplus
}

namespace tavo::testing {

struct RecordedCall {
    std::string addon;
    std::string call;
    uint32_t value = 0;
    // Render only.
    TAVO_CHANNELINFO info{};
    std::string filename;
    std::vector<float> fft;        // the first TAVO_FFT_BINS floats
    std::vector<uint8_t> samples;  // the first TAVO_SAMPLE_FILLED bytes
    uint32_t left = 0;
    uint32_t right = 0;
};

std::vector<RecordedCall>& AddonCallLog();
// "addon:call" of every logged call, in order; `addon` "" for all add-ons.
std::vector<std::string> AddonCallNames(const std::string& addon = "");
void SetAddonRunHook(std::function<void()> hook);

}  // namespace tavo::testing
#endif
