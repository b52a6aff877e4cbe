#pragma once
// Tavo's audio library: decoding, output, volume, effects and analysis data.
//
// THREADS. Every operation may be called from the user-interface thread at any
// time, also while the library plays; none of them waits for audio hardware,
// and none waits for a file: each playing stream is decoded ahead on a thread
// of its own, and no lock that an operation takes is held while decoding.
// Effects and mixing copy from what was decoded, on the library's mixer
// thread or the device's own; the device plays silence rather than wait. The only code of the
// caller that ever runs on a library thread is a sync callback (ChannelSetSync): it must return
// quickly and must not call back into the library.
//
// HANDLES. Streams and effects are 32-bit handles; 0 means failure. Calls on a
// zero, freed or unknown handle fail without effect and return the error value
// of their type: false for booleans, 0 for handles, -1 for positions and
// lengths, a negative number of seconds, 0xFFFFFFFF for levels and data.
//
// POSITIONS. Byte positions and lengths count in the stream's own sample format
// (16-bit integers, or 32-bit floats with SAMPLE_FLOAT) at the file's sample
// rate and channel count. Positions, levels and sample data describe what is
// being heard now: the output latency is accounted for.

#include <cstdint>
#include <string>

namespace tavo::audio {

using DWORD = uint32_t;
using QWORD = int64_t;  // signed, so that -1 is the error value of positions
using HSTREAM = DWORD;
using HCHANNEL = DWORD;
using HSYNC = DWORD;
using HFX = DWORD;

// Version of the contract this library keeps: 2.4 in the high word.
constexpr DWORD LIBRARY_VERSION = 0x02040000;

// Configuration options (SetConfig).
constexpr DWORD CONFIG_FLOATDSP = 9;

// Stream creation flags.
constexpr DWORD SAMPLE_FLOAT = 256;

// Position modes.
constexpr DWORD POS_BYTE = 0;

// StreamGetFilePosition modes.
constexpr DWORD FILEPOS_END = 2;

// Channel attributes.
constexpr DWORD ATTRIB_FREQ = 1;
constexpr DWORD ATTRIB_VOL = 2;

// ChannelIsActive results.
constexpr DWORD ACTIVE_STOPPED = 0;
constexpr DWORD ACTIVE_PLAYING = 1;
constexpr DWORD ACTIVE_STALLED = 2;
constexpr DWORD ACTIVE_PAUSED = 3;

// Sync types.
constexpr DWORD SYNC_END = 2;

// ChannelGetData: a byte count asks for sample data; DATA_FFT1024 asks for
// 512 float magnitudes of a Hann-windowed 1024-point transform of the mono mix
// of what is heard now. Scale: a full-scale sine gives about 1.0 at its bin
// (bin k covers k * rate / 1024 Hz).
constexpr DWORD DATA_FFT1024 = 0x80000002;
constexpr DWORD DATA_FLOAT = 0x40000000;

// Effect types.
constexpr DWORD FX_BFX_PEAKEQ = 0x10004;
constexpr int BFX_CHANALL = -1;

// Error values.
constexpr QWORD POSITION_ERROR = -1;
constexpr DWORD DWORD_ERROR = 0xFFFFFFFF;

// Channel information. The filename pointer refers to the library's memory
// and is valid only while the stream lives.
struct CHANNELINFO {
    DWORD freq = 0;     // sample rate in Hz
    DWORD chans = 0;    // channel count
    DWORD flags = 0;    // creation flags (SAMPLE_FLOAT)
    DWORD ctype = 0;    // codec family (CTYPE_*)
    DWORD origres = 0;  // bits per sample of the source, 0 when unknown
    DWORD plugin = 0;
    DWORD sample = 0;
    const char* filename = nullptr;
};

// Codec families reported in CHANNELINFO::ctype.
constexpr DWORD CTYPE_STREAM_OGG = 0x10002;
constexpr DWORD CTYPE_STREAM_MP1 = 0x10003;
constexpr DWORD CTYPE_STREAM_MP2 = 0x10004;
constexpr DWORD CTYPE_STREAM_MP3 = 0x10005;
constexpr DWORD CTYPE_STREAM_WAV = 0x40000;
constexpr DWORD CTYPE_STREAM_WMA = 0x10300;
constexpr DWORD CTYPE_STREAM_AAC = 0x10b00;
constexpr DWORD CTYPE_STREAM_MP4 = 0x10b01;
constexpr DWORD CTYPE_STREAM_OTHER = 0x1ffff;

// Parameters of one peaking-equalizer band (FX_BFX_PEAKEQ). One effect holds
// up to ten bands; FXSetParameters sets the band named by lBand, and
// FXGetParameters reads back the band named by lBand.
struct BFX_PEAKEQ {
    int32_t lBand = 0;               // band number 0 ... 9
    float fBandwidth = 1.0f;         // bandwidth in octaves (used when fQ is 0)
    float fQ = 0.0f;                 // quality; 0 means "use fBandwidth"
    float fCenter = 1000.0f;         // centre frequency in Hz
    float fGain = 0.0f;              // gain in dB, -15 ... +15
    int32_t lChannel = BFX_CHANALL;  // channel mask, BFX_CHANALL for all
};

// Sync callback: runs on a library thread (never the caller's).
using SYNCPROC = void (*)(HSYNC handle, DWORD channel, DWORD data, void* user);
// Stream callback of StreamCreate; only the absent callback is supported.
using STREAMPROC = DWORD (*)(HSTREAM handle, void* buffer, DWORD length, void* user);

class AudioLibrary {
  public:
    virtual ~AudioLibrary() = default;

    // Library and device.
    virtual DWORD GetVersion() = 0;
    virtual DWORD FX_GetVersion() = 0;
    virtual bool SetConfig(DWORD option, DWORD value) = 0;
    // Nothing is ever recorded: no capture device is opened, and the answer
    // is false (no recording device is in use).
    virtual bool RecordInit(int device) = 0;
    // device 0: no sound (real-time pacing, no hardware); 1: the system's
    // default output; 2...: further output devices.
    virtual bool Init(int device, DWORD freq, DWORD flags, void* window) = 0;
    virtual bool Start() = 0;
    virtual bool Free() = 0;
    virtual float GetVolume() = 0;  // master level 0 ... 1, negative on error
    virtual bool SetVolume(float volume) = 0;
    virtual float GetCPU() = 0;  // percent of real time spent decoding and mixing
    // Why the last Init or Start failed, for a person to read (what was tried
    // and what each attempt answered); empty when nothing failed.
    virtual std::string ErrorText() { return {}; }

    // Streams. `file` is a path in the file system's encoding (UTF-8).
    virtual HSTREAM StreamCreateFile(bool mem, const std::string& file, QWORD offset, QWORD length,
                                     DWORD flags) = 0;
    virtual HSTREAM WMA_StreamCreateFile(bool mem, const std::string& file, QWORD offset,
                                         QWORD length, DWORD flags) = 0;
    virtual HSTREAM MP4_StreamCreateFile(bool mem, const std::string& file, QWORD offset,
                                         QWORD length, DWORD flags) = 0;
    virtual HSTREAM AAC_StreamCreateFile(bool mem, const std::string& file, QWORD offset,
                                         QWORD length, DWORD flags) = 0;
    virtual HSTREAM StreamCreate(DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc,
                                 void* user) = 0;
    virtual bool StreamFree(HSTREAM handle) = 0;
    virtual QWORD StreamGetFilePosition(HSTREAM handle, DWORD mode) = 0;

    // Channel control.
    virtual bool ChannelPlay(DWORD handle, bool restart) = 0;
    virtual bool ChannelStop(DWORD handle) = 0;
    virtual DWORD ChannelIsActive(DWORD handle) = 0;
    virtual QWORD ChannelGetPosition(DWORD handle, DWORD mode) = 0;
    virtual bool ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode) = 0;
    virtual QWORD ChannelGetLength(DWORD handle, DWORD mode) = 0;
    virtual double ChannelBytes2Seconds(DWORD handle, QWORD pos) = 0;
    virtual QWORD ChannelSeconds2Bytes(DWORD handle, double seconds) = 0;
    virtual bool ChannelGetAttribute(DWORD handle, DWORD attrib, float* value) = 0;
    virtual bool ChannelSetAttribute(DWORD handle, DWORD attrib, float value) = 0;
    virtual bool ChannelGetInfo(DWORD handle, CHANNELINFO* info) = 0;
    virtual HSYNC ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC proc,
                                 void* user) = 0;

    // Analysis of what is being heard now.
    virtual DWORD ChannelGetLevel(DWORD handle) = 0;  // left low word, right high word
    virtual DWORD ChannelGetData(DWORD handle, void* buffer, DWORD length) = 0;

    // Effects.
    virtual HFX ChannelSetFX(DWORD handle, DWORD type, int priority) = 0;
    virtual bool ChannelRemoveFX(DWORD handle, HFX fx) = 0;
    virtual bool FXSetParameters(HFX fx, const void* params) = 0;
    virtual bool FXGetParameters(HFX fx, void* params) = 0;
};

}  // namespace tavo::audio
