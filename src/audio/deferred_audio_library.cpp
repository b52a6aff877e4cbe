#include "audio/deferred_audio_library.h"

#include <cstdio>
#include <exception>
#include <system_error>
#include <utility>

#include "audio/audio_module_entry.h"

namespace tavo::audio {

LoadedAudioLibrary LoadAudioModule(const std::string& path) {
    LoadedAudioLibrary loaded;
    if (std::string refusal = platform::ModuleRefusal(path); !refusal.empty()) {
        loaded.error = std::move(refusal);
        return loaded;
    }
    loaded.module = platform::ModuleHandle::Open(path, loaded.error);
    if (!loaded.module) {
        return loaded;
    }
    const auto entry = reinterpret_cast<AudioModuleEntry>(loaded.module.Symbol(kAudioModuleEntry));
    if (!entry) {
        loaded.error = path + " exports no " + kAudioModuleEntry;
        return loaded;
    }
    loaded.library.reset(entry(kAudioModuleInterface));
    if (!loaded.library) {
        loaded.error = path + " is built for another version of the player";
    }
    return loaded;
}

DeferredAudioLibrary::DeferredAudioLibrary(Loader loader)
    : loader_(std::move(loader)), loaded_(loadedPromise_.get_future().share()) {}

std::unique_ptr<DeferredAudioLibrary> DeferredAudioLibrary::ForModule(std::string path) {
    return std::make_unique<DeferredAudioLibrary>(
        [path = std::move(path)] { return LoadAudioModule(path); });
}

DeferredAudioLibrary::~DeferredAudioLibrary() {
    if (thread_.joinable()) {
        thread_.join();
    }
    // The library before the module that holds its code.
    result_.library.reset();
}

void DeferredAudioLibrary::StartLoading() {
    std::call_once(started_, [this] {
        try {
            thread_ = std::thread([this] { Load(); });
        } catch (const std::system_error&) {
            // No thread to be had: the load runs here and now.
            Load();
        }
    });
}

void DeferredAudioLibrary::Load() noexcept {
    try {
        result_ = loader_();
    } catch (const std::exception& error) {
        result_ = LoadedAudioLibrary{};
        result_.error = error.what();
    }
    if (!result_.library && result_.error.empty()) {
        result_.error = "the audio library did not load";
    }
    if (!result_.library) {
        std::fprintf(stderr, "tavo: no audio library: %s\n", result_.error.c_str());
    }
    AudioLibrary* target = result_.library ? result_.library.get() : &failed_;
    target_.store(target, std::memory_order_release);
    loadedPromise_.set_value();
}

AudioLibrary& DeferredAudioLibrary::WaitForLoad() {
    StartLoading();
    loaded_.wait();
    return *target_.load(std::memory_order_acquire);
}

std::string DeferredAudioLibrary::LoadError() {
    WaitForLoad();
    return result_.error;
}

DWORD DeferredAudioLibrary::GetVersion() {
    return Target().GetVersion();
}

DWORD DeferredAudioLibrary::FX_GetVersion() {
    return Target().FX_GetVersion();
}

bool DeferredAudioLibrary::SetConfig(DWORD option, DWORD value) {
    return Target().SetConfig(option, value);
}

bool DeferredAudioLibrary::RecordInit(int device) {
    return Target().RecordInit(device);
}

bool DeferredAudioLibrary::Init(int device, DWORD freq, DWORD flags, void* window) {
    return Target().Init(device, freq, flags, window);
}

bool DeferredAudioLibrary::Start() {
    return Target().Start();
}

bool DeferredAudioLibrary::Free() {
    return Target().Free();
}

float DeferredAudioLibrary::GetVolume() {
    return Target().GetVolume();
}

bool DeferredAudioLibrary::SetVolume(float volume) {
    return Target().SetVolume(volume);
}

float DeferredAudioLibrary::GetCPU() {
    return Target().GetCPU();
}

HSTREAM DeferredAudioLibrary::StreamCreateFile(bool mem, const std::string& file, QWORD offset,
                                               QWORD length, DWORD flags) {
    return Target().StreamCreateFile(mem, file, offset, length, flags);
}

HSTREAM DeferredAudioLibrary::WMA_StreamCreateFile(bool mem, const std::string& file, QWORD offset,
                                                   QWORD length, DWORD flags) {
    return Target().WMA_StreamCreateFile(mem, file, offset, length, flags);
}

HSTREAM DeferredAudioLibrary::MP4_StreamCreateFile(bool mem, const std::string& file, QWORD offset,
                                                   QWORD length, DWORD flags) {
    return Target().MP4_StreamCreateFile(mem, file, offset, length, flags);
}

HSTREAM DeferredAudioLibrary::AAC_StreamCreateFile(bool mem, const std::string& file, QWORD offset,
                                                   QWORD length, DWORD flags) {
    return Target().AAC_StreamCreateFile(mem, file, offset, length, flags);
}

HSTREAM DeferredAudioLibrary::StreamCreate(DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc,
                                           void* user) {
    return Target().StreamCreate(freq, chans, flags, proc, user);
}

bool DeferredAudioLibrary::StreamFree(HSTREAM handle) {
    return Target().StreamFree(handle);
}

QWORD DeferredAudioLibrary::StreamGetFilePosition(HSTREAM handle, DWORD mode) {
    return Target().StreamGetFilePosition(handle, mode);
}

bool DeferredAudioLibrary::ChannelPlay(DWORD handle, bool restart) {
    return Target().ChannelPlay(handle, restart);
}

bool DeferredAudioLibrary::ChannelStop(DWORD handle) {
    return Target().ChannelStop(handle);
}

DWORD DeferredAudioLibrary::ChannelIsActive(DWORD handle) {
    return Target().ChannelIsActive(handle);
}

QWORD DeferredAudioLibrary::ChannelGetPosition(DWORD handle, DWORD mode) {
    return Target().ChannelGetPosition(handle, mode);
}

bool DeferredAudioLibrary::ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode) {
    return Target().ChannelSetPosition(handle, pos, mode);
}

QWORD DeferredAudioLibrary::ChannelGetLength(DWORD handle, DWORD mode) {
    return Target().ChannelGetLength(handle, mode);
}

double DeferredAudioLibrary::ChannelBytes2Seconds(DWORD handle, QWORD pos) {
    return Target().ChannelBytes2Seconds(handle, pos);
}

QWORD DeferredAudioLibrary::ChannelSeconds2Bytes(DWORD handle, double seconds) {
    return Target().ChannelSeconds2Bytes(handle, seconds);
}

bool DeferredAudioLibrary::ChannelGetAttribute(DWORD handle, DWORD attrib, float* value) {
    return Target().ChannelGetAttribute(handle, attrib, value);
}

bool DeferredAudioLibrary::ChannelSetAttribute(DWORD handle, DWORD attrib, float value) {
    return Target().ChannelSetAttribute(handle, attrib, value);
}

bool DeferredAudioLibrary::ChannelGetInfo(DWORD handle, CHANNELINFO* info) {
    return Target().ChannelGetInfo(handle, info);
}

HSYNC DeferredAudioLibrary::ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC proc,
                                           void* user) {
    return Target().ChannelSetSync(handle, type, param, proc, user);
}

DWORD DeferredAudioLibrary::ChannelGetLevel(DWORD handle) {
    return Target().ChannelGetLevel(handle);
}

DWORD DeferredAudioLibrary::ChannelGetData(DWORD handle, void* buffer, DWORD length) {
    return Target().ChannelGetData(handle, buffer, length);
}

HFX DeferredAudioLibrary::ChannelSetFX(DWORD handle, DWORD type, int priority) {
    return Target().ChannelSetFX(handle, type, priority);
}

bool DeferredAudioLibrary::ChannelRemoveFX(DWORD handle, HFX fx) {
    return Target().ChannelRemoveFX(handle, fx);
}

bool DeferredAudioLibrary::FXSetParameters(HFX fx, const void* params) {
    return Target().FXSetParameters(fx, params);
}

bool DeferredAudioLibrary::FXGetParameters(HFX fx, void* params) {
    return Target().FXGetParameters(fx, params);
}

}  // namespace tavo::audio
