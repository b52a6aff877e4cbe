#pragma once
// One playing (or playable) stream: its decoder, its effects, its volume and
// what of it is being heard.
//
// THREADS. Every public member may be called from any thread; they share one
// short lock. MixInto is the mixer's: it only tries the lock, for a moment,
// and skips the stream for one block when a caller keeps it longer (a seek),
// so the mixer never waits for a caller's long work. "heard" arguments are the output frame
// sounding now, which the library takes from the output.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/audio_library.h"
#include "audio/decoder_ffmpeg.h"
#include "audio/dsp/peak_meter.h"
#include "audio/dsp/peaking_equalizer.h"
#include "audio/dsp/spectrum_analyzer.h"
#include "audio/dsp/volume_ramp.h"
#include "audio/heard_timeline.h"
#include "audio/sample_history.h"

namespace tavo::audio {

class Stream {
  public:
    static constexpr int kMaxBlockFrames = 1024;

    // A stream of a file. outputRate is the mixer's rate.
    Stream(std::unique_ptr<DecoderFfmpeg> decoder, DWORD flags, std::string file, int outputRate);
    // A stream without data (it plays silence and has no length).
    Stream(int rate, int channels, DWORD flags, int outputRate);
    ~Stream();

    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    int BytesPerFrame() const { return channels_ * ((flags_ & SAMPLE_FLOAT) ? 4 : 2); }
    CHANNELINFO Info() const;
    int64_t FileSize() const { return fileSize_; }

    bool Play(bool restart);
    void Stop(int64_t heard);
    bool IsPlaying(int64_t heard) const;
    int64_t Position(int64_t heard) const;  // in frames
    int64_t Length() const;                 // in frames
    bool SetPosition(int64_t frame);
    void SetVolume(float volume) { volume_.SetTarget(volume); }
    float Volume() const { return volume_.Target(); }
    void SetEndSync(SYNCPROC proc, void* user, HSYNC sync);
    // True once, when the end of the stream has been heard; then the stream
    // is stopped at its length and proc/user/sync name the end callback (proc
    // null when there is none).
    bool TakeEnd(int64_t heard, SYNCPROC& proc, void*& user, HSYNC& sync);

    DWORD Level(int64_t heard) const;
    DWORD Data(int64_t heard, void* buffer, DWORD length);

    void AddEffect(std::shared_ptr<dsp::PeakingEqualizer> effect, int priority);
    bool RemoveEffect(const dsp::PeakingEqualizer* effect);

    // Mixer thread: adds `frames` stereo frames of this stream, at its volume,
    // to out; `sounded` is set when the stream added any. True when this
    // block holds the stream's last frame.
    bool MixInto(float* out, int frames, int64_t outputStart, bool& sounded);
    // The output frame just after the stream's last mixed frame, while that
    // end is mixed but not yet taken (TakeEnd); -1 otherwise.
    int64_t PendingEnd() const;

  private:
    struct Effect {
        std::shared_ptr<dsp::PeakingEqualizer> eq;
        int priority;
    };
    using Lock = std::unique_lock<std::mutex>;

    int64_t PositionLocked(const Lock&, int64_t heard) const;
    bool EndHeardLocked(const Lock&, int64_t heard) const;
    void MoveToLocked(const Lock&, int64_t frame);
    int ReadSource(float* out, int frames);
    int Resample(int frames);
    void CopyFromHistory(int64_t first, int64_t count, float* out) const;

    const std::unique_ptr<DecoderFfmpeg> decoder_;
    const std::string file_;
    const DWORD flags_;
    const int rate_;
    const int channels_;
    const int64_t fileSize_;
    const DWORD ctype_;
    const int sourceBits_;

    mutable std::mutex mutex_;
    bool playing_ = false;
    bool ended_ = false;
    bool endReached_ = false;   // the decoder's last frame has been mixed
    int64_t endOutput_ = 0;     // output frame just after it
    bool seekPending_ = false;  // the decoder ran ahead of a stopped position
    int64_t anchor_ = 0;
    bool freshStart_ = false;
    bool resetEffects_ = false;
    bool resamplerDrained_ = false;
    SYNCPROC endProc_ = nullptr;
    void* endUser_ = nullptr;
    HSYNC endSync_ = 0;
    bool endArmed_ = false;
    std::vector<Effect> effects_;
    HeardTimeline timeline_;
    SampleHistory history_;
    dsp::VolumeRamp volume_;
    dsp::PeakMeter meter_;
    std::unique_ptr<dsp::SpectrumAnalyzer> analyzer_;  // made on the first transform
    ResamplerPtr resampler_;  // only when the file's rate differs from the mixer's
    int outputRate_;
    std::vector<float> source_;     // decoded frames of one block
    std::vector<float> resampled_;  // the same at the mixer's rate
    std::vector<float> stereo_;     // the block as stereo frames
};

}  // namespace tavo::audio
