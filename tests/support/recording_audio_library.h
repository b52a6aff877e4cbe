#pragma once
// A recording fake of the audio library for the player's logic tests: every
// call is listed as text ("ChannelPlay(2,0)") and results come from a small
// scripted model of streams (position, length, volume, activity). It keeps
// the real library's contract (tests/audio/contract_test.cpp runs the same
// suite against both): handles, error values, volume bounds, positions, the
// activity after play and stop, and one end callback at the end.

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "audio/audio_library.h"

namespace tavo::testing {

using namespace tavo::audio;

class RecordingAudioLibrary : public AudioLibrary {
  public:
    struct Stream {
        std::string file;
        DWORD flags = 0;
        QWORD position = 0;
        QWORD length = 441000;  // 2.5 s of 16-bit stereo at 44100 Hz
        QWORD fileSize = 40000;
        float volume = 1.0f;
        DWORD active = ACTIVE_STOPPED;
        CHANNELINFO info{44100, 2, 0, CTYPE_STREAM_MP3, 16, 0, 0, nullptr};
        SYNCPROC endSync = nullptr;
        void* endSyncUser = nullptr;
        bool ended = false;  // played to its end: it stays there until moved
    };

    // Script.
    std::set<std::string> unopenable;              // files every opener refuses
    std::map<std::string, Stream> streamTemplate;  // per-file stream values
    DWORD version = LIBRARY_VERSION;
    DWORD fxVersion = LIBRARY_VERSION;
    bool recordInitResult = false;  // the real library records nothing
    std::string errorText;          // ErrorText's answer
    bool initResult = true;
    bool startResult = true;
    bool playResult = true;
    float masterVolume = 1.0f;
    float cpu = 0.5f;

    // Observation.
    std::vector<std::string> calls;
    std::map<HSTREAM, Stream> streams;  // live streams
    HSTREAM lastHandle = 0;

    // Test helpers.
    void clearCalls() { calls.clear(); }
    bool isLive(DWORD handle) const { return streams.count(handle) != 0; }
    Stream* stream(DWORD handle);
    // Plays `handle` to its end and runs its end sync as the library would.
    void finish(DWORD handle);
    // Calls of one kind only, such as "ChannelSetAttribute".
    std::vector<std::string> callsOf(const std::string& name) const;
    // The calls that change something, without the ones that only read.
    std::vector<std::string> changes() const;

    DWORD GetVersion() override;
    DWORD FX_GetVersion() override;
    bool SetConfig(DWORD option, DWORD value) override;
    bool RecordInit(int device) override;
    bool Init(int device, DWORD freq, DWORD flags, void* window) override;
    bool Start() override;
    bool Free() override;
    float GetVolume() override;
    bool SetVolume(float volume) override;
    float GetCPU() override;
    std::string ErrorText() override { return errorText; }
    HSTREAM StreamCreateFile(bool mem, const std::string& file, QWORD offset, QWORD length,
                             DWORD flags) override;
    HSTREAM WMA_StreamCreateFile(bool mem, const std::string& file, QWORD offset, QWORD length,
                                 DWORD flags) override;
    HSTREAM MP4_StreamCreateFile(bool mem, const std::string& file, QWORD offset, QWORD length,
                                 DWORD flags) override;
    HSTREAM AAC_StreamCreateFile(bool mem, const std::string& file, QWORD offset, QWORD length,
                                 DWORD flags) override;
    HSTREAM StreamCreate(DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc,
                         void* user) override;
    bool StreamFree(HSTREAM handle) override;
    QWORD StreamGetFilePosition(HSTREAM handle, DWORD mode) override;
    bool ChannelPlay(DWORD handle, bool restart) override;
    bool ChannelStop(DWORD handle) override;
    DWORD ChannelIsActive(DWORD handle) override;
    QWORD ChannelGetPosition(DWORD handle, DWORD mode) override;
    bool ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode) override;
    QWORD ChannelGetLength(DWORD handle, DWORD mode) override;
    double ChannelBytes2Seconds(DWORD handle, QWORD pos) override;
    QWORD ChannelSeconds2Bytes(DWORD handle, double seconds) override;
    bool ChannelGetAttribute(DWORD handle, DWORD attrib, float* value) override;
    bool ChannelSetAttribute(DWORD handle, DWORD attrib, float value) override;
    bool ChannelGetInfo(DWORD handle, CHANNELINFO* info) override;
    HSYNC ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC proc, void* user) override;
    DWORD ChannelGetLevel(DWORD handle) override;
    DWORD ChannelGetData(DWORD handle, void* buffer, DWORD length) override;
    HFX ChannelSetFX(DWORD handle, DWORD type, int priority) override;
    bool ChannelRemoveFX(DWORD handle, HFX fx) override;
    bool FXSetParameters(HFX fx, const void* params) override;
    bool FXGetParameters(HFX fx, void* params) override;

    std::map<HFX, std::map<int, BFX_PEAKEQ>> fxBands;
    std::map<HFX, HSTREAM> fxStream;  // the stream each effect is attached to
    DWORD level = 0x40004000;

  private:
    HSTREAM open(const char* opener, bool mem, const std::string& file, QWORD offset, QWORD length,
                 DWORD flags);
    void record(const std::string& text) { calls.push_back(text); }
    // The list's files are measured on worker threads: one call at a time.
    std::recursive_mutex mutex_;
    bool initialised_ = false;
    DWORD nextHandle_ = 1;
    HFX nextFx_ = 1000;
};

}  // namespace tavo::testing
