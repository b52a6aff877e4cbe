/*
 * Collects what the recording add-ons report through C functions into one list that C++ tests read
 * back. Plain calls and renders both become a RecordedCall appended in order of arrival, and the
 * name listing filters that same list. A test may also store a hook, which an add-on then runs
 * from inside its own Run. List and hook last as long as the library and take no lock, so calls
 * must not overlap and a test clears what it does not want to inherit.
 */
#include "support/addon_call_log.h"

namespace tavo::testing {
namespace {

std::function<void()>& RunHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

std::vector<RecordedCall>& AddonCallLog() {
    // Built on first use, so an add-on's load-time constructor can already log into it.
    static std::vector<RecordedCall> log;
    return log;
}

std::vector<std::string> AddonCallNames(const std::string& addon) {
    std::vector<std::string> names;
    for (const RecordedCall& call : AddonCallLog()) {
        if (addon.empty() || call.addon == addon) {
            names.push_back(call.addon + ":" + call.call);
        }
    }
    return names;
}

void SetAddonRunHook(std::function<void()> hook) {
    RunHook() = std::move(hook);
}

}  // namespace tavo::testing

extern "C" void AddonLogCall(const char* addon, const char* call, uint32_t value) {
    tavo::testing::RecordedCall entry;
    entry.addon = addon;
    entry.call = call;
    entry.value = value;
    tavo::testing::AddonCallLog().push_back(std::move(entry));
}

extern "C" void AddonLogRender(const char* addon, const TAVO_CHANNELINFO* info, const float* fft,
                               const void* samples, uint32_t left, uint32_t right) {
    tavo::testing::RecordedCall entry;
    entry.addon = addon;
    entry.call = "Render";
    entry.info = *info;
    entry.filename = info->filename ? info->filename : "";
    // The text was copied above; the kept entry must not hold a pointer into the caller's memory.
    entry.info.filename = nullptr;
    entry.fft.assign(fft, fft + TAVO_FFT_BINS);
    const auto* bytes = static_cast<const uint8_t*>(samples);
    entry.samples.assign(bytes, bytes + TAVO_SAMPLE_FILLED);
    entry.left = left;
    entry.right = right;
    tavo::testing::AddonCallLog().push_back(std::move(entry));
}

extern "C" void AddonLogRunHook(void) {
    // An unset hook tests false, so Run works without one.
    if (auto& hook = tavo::testing::RunHook()) {
        hook();
    }
}
