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

#include "audio/audio_operations.h"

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
constexpr DWORD CTYPE_STREAM_AIFF = 0x10006;
constexpr DWORD CTYPE_STREAM_WV = 0x10500;
constexpr DWORD CTYPE_STREAM_APE = 0x10700;
constexpr DWORD CTYPE_STREAM_FLAC = 0x10900;
constexpr DWORD CTYPE_STREAM_FLAC_OGG = 0x10901;
constexpr DWORD CTYPE_STREAM_MPC = 0x10a00;
constexpr DWORD CTYPE_STREAM_ALAC = 0x10e00;
constexpr DWORD CTYPE_STREAM_TTA = 0x10f00;
constexpr DWORD CTYPE_STREAM_OPUS = 0x11200;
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

    // The operations, listed in audio/audio_operations.h.
#define TAVO_DECLARE_AUDIO_OPERATION(Result, Name, Parameters, Arguments, Failure) \
    virtual Result Name Parameters = 0;
    TAVO_AUDIO_OPERATIONS(TAVO_DECLARE_AUDIO_OPERATION)
#undef TAVO_DECLARE_AUDIO_OPERATION

    // Why the last Init or Start failed, for a person to read (what was tried
    // and what each attempt answered); empty when nothing failed.
    virtual std::string ErrorText() {
        return {};
    }
};

}  // namespace tavo::audio
