#include "audio/stream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "audio/dsp/sample_convert.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace tavo::audio {

namespace {
// Enough for the output latency plus one transform window at any rate.
constexpr int64_t kHistorySeconds = 1;
// How long the mixer keeps trying the lock of a stream that a caller holds.
constexpr auto kLockPatience = std::chrono::microseconds(500);

// Adds in to out. Runs of eight let the compiler use vector instructions
// without being told to vectorize loops of unknown length.
void Accumulate(float* __restrict out, const float* __restrict in, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int k = 0; k < 8; ++k)
            out[i + k] += in[i + k];
    }
    for (; i < count; ++i)
        out[i] += in[i];
}

ResamplerPtr MakeResampler(int channels, int from, int to) {
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels);
    SwrContext* swr = nullptr;
    const int rc = swr_alloc_set_opts2(&swr, &layout, AV_SAMPLE_FMT_FLT, to, &layout,
                                       AV_SAMPLE_FMT_FLT, from, 0, nullptr);
    av_channel_layout_uninit(&layout);
    ResamplerPtr out(swr);
    if (rc < 0 || swr_init(swr) < 0)
        return nullptr;
    return out;
}
}  // namespace

Stream::Stream(std::unique_ptr<DecoderFfmpeg> decoder, DWORD flags, std::string file,
               int outputRate)
    : decoder_(std::move(decoder)),
      file_(std::move(file)),
      flags_(flags & SAMPLE_FLOAT),
      rate_(decoder_->Rate()),
      channels_(decoder_->Channels()),
      fileSize_(decoder_->FileSize()),
      ctype_(decoder_->CodecType()),
      sourceBits_(decoder_->SourceBits()),
      history_(channels_, std::max<int64_t>(rate_ * kHistorySeconds, 8192)),
      volume_(outputRate),
      meter_(rate_, channels_),
      outputRate_(outputRate) {
    if (rate_ != outputRate_)
        resampler_ = MakeResampler(channels_, rate_, outputRate_);
    const int sourceFrames = int(int64_t(kMaxBlockFrames) * rate_ / outputRate_) + 64;
    source_.resize(size_t(sourceFrames) * channels_);
    resampled_.resize(size_t(kMaxBlockFrames) * channels_);
    stereo_.resize(size_t(kMaxBlockFrames) * 2);
    history_.Reset(0);
}

Stream::Stream(int rate, int channels, DWORD flags, int outputRate)
    : flags_(flags & SAMPLE_FLOAT),
      rate_(rate),
      channels_(channels),
      fileSize_(0),
      ctype_(CTYPE_STREAM_OTHER),
      sourceBits_(0),
      history_(channels, 8192),
      volume_(outputRate),
      meter_(rate, channels),
      outputRate_(outputRate) {}

Stream::~Stream() = default;

CHANNELINFO Stream::Info() const {
    CHANNELINFO info;
    info.freq = DWORD(rate_);
    info.chans = DWORD(channels_);
    info.flags = flags_;
    info.ctype = ctype_;
    info.origres = DWORD(sourceBits_);
    info.filename = decoder_ ? file_.c_str() : nullptr;
    return info;
}

bool Stream::Play(bool restart) {
    Lock lock(mutex_);
    if (restart) {
        MoveToLocked(lock, 0);
    } else if (ended_) {
        return true;  // an ended stream stays at its end
    }
    if (playing_)
        return true;
    if (seekPending_)
        MoveToLocked(lock, anchor_);
    history_.Allocate();
    timeline_.Reset(anchor_);
    playing_ = true;
    freshStart_ = true;
    return true;
}

void Stream::Stop(int64_t heard) {
    Lock lock(mutex_);
    if (!playing_)
        return;
    if (EndHeardLocked(lock, heard)) {
        playing_ = false;  // TakeEnd finishes it
        return;
    }
    anchor_ = PositionLocked(lock, heard);
    playing_ = false;
    endReached_ = false;
    seekPending_ = true;
    timeline_.Reset(anchor_);
}

bool Stream::EndHeardLocked(const Lock&, int64_t heard) const {
    return endReached_ && heard >= endOutput_;
}

bool Stream::IsPlaying(int64_t heard) const {
    Lock lock(mutex_);
    return playing_ && !ended_ && !EndHeardLocked(lock, heard);
}

int64_t Stream::PositionLocked(const Lock& lock, int64_t heard) const {
    if (ended_ || EndHeardLocked(lock, heard))
        return decoder_ ? decoder_->LengthFrames() : 0;
    if (!playing_)
        return anchor_;
    return timeline_.PositionAt(heard);
}

int64_t Stream::Position(int64_t heard) const {
    Lock lock(mutex_);
    return PositionLocked(lock, heard);
}

int64_t Stream::Length() const {
    Lock lock(mutex_);
    return decoder_ ? decoder_->LengthFrames() : 0;
}

void Stream::MoveToLocked(const Lock&, int64_t frame) {
    if (decoder_)
        decoder_->Seek(frame);
    if (resampler_)
        swr_init(resampler_.get());
    resamplerDrained_ = false;
    history_.Reset(frame);
    timeline_.Reset(frame);
    resetEffects_ = true;
    endReached_ = false;
    ended_ = false;
    endArmed_ = endProc_ != nullptr;
    seekPending_ = false;
    anchor_ = frame;
}

bool Stream::SetPosition(int64_t frame) {
    Lock lock(mutex_);
    if (!decoder_ || frame < 0 || frame > decoder_->LengthFrames())
        return false;
    MoveToLocked(lock, frame);
    return true;
}

void Stream::SetEndSync(SYNCPROC proc, void* user, HSYNC sync) {
    Lock lock(mutex_);
    endProc_ = proc;
    endUser_ = user;
    endSync_ = sync;
    endArmed_ = !ended_;
}

bool Stream::TakeEnd(int64_t heard, SYNCPROC& proc, void*& user, HSYNC& sync) {
    Lock lock(mutex_);
    if (ended_ || !EndHeardLocked(lock, heard))
        return false;
    ended_ = true;
    playing_ = false;
    anchor_ = decoder_ ? decoder_->LengthFrames() : 0;
    timeline_.Reset(anchor_);
    proc = endArmed_ ? endProc_ : nullptr;
    user = endUser_;
    sync = endSync_;
    endArmed_ = false;
    return true;
}

void Stream::CopyFromHistory(int64_t first, int64_t count, float* out) const {
    history_.Copy(first, count, out);
}

DWORD Stream::Level(int64_t heard) const {
    Lock lock(mutex_);
    if (!playing_ || ended_ || EndHeardLocked(lock, heard))
        return 0;
    const int64_t position = PositionLocked(lock, heard);
    const int64_t window = int64_t(meter_.WindowFrames());
    std::vector<float> frames(size_t(window) * channels_);
    history_.Copy(position - window, window, frames.data());
    const dsp::PeakLevels peak = meter_.Measure(frames.data(), size_t(window));
    return dsp::PackLevel(peak.left, peak.right);
}

DWORD Stream::Data(int64_t heard, void* buffer, DWORD length) {
    if (!buffer)
        return DWORD_ERROR;
    Lock lock(mutex_);
    int64_t position = PositionLocked(lock, heard);
    if ((length & ~DATA_FLOAT) == (DATA_FFT1024 & ~DATA_FLOAT)) {
        constexpr int n = dsp::SpectrumAnalyzer::kFrames;
        std::vector<float> frames(size_t(n) * channels_);
        position = std::max<int64_t>(0, std::min(position, history_.End() - n));
        history_.Copy(position, n, frames.data());
        if (!analyzer_)
            analyzer_ = std::make_unique<dsp::SpectrumAnalyzer>();
        analyzer_->Compute(frames.data(), channels_, static_cast<float*>(buffer));
        return dsp::SpectrumAnalyzer::kBins * sizeof(float);
    }
    if (length & 0x80000000u)
        return DWORD_ERROR;  // other transforms are not provided
    const bool asFloat = (length & DATA_FLOAT) || (flags_ & SAMPLE_FLOAT);
    const DWORD bytes = length & ~DATA_FLOAT;
    const int sampleBytes = asFloat ? 4 : 2;
    const int64_t count = bytes / DWORD(sampleBytes * channels_);
    std::vector<float> frames(size_t(count) * channels_);
    position = std::max<int64_t>(0, std::min(position, history_.End() - count));
    history_.Copy(position, count, frames.data());
    if (asFloat)
        std::memcpy(buffer, frames.data(), frames.size() * sizeof(float));
    else
        dsp::FloatToS16(frames.data(), static_cast<int16_t*>(buffer), frames.size());
    return DWORD(count * sampleBytes * channels_);
}

void Stream::AddEffect(std::shared_ptr<dsp::PeakingEqualizer> effect, int priority) {
    Lock lock(mutex_);
    auto at = std::find_if(effects_.begin(), effects_.end(),
                           [&](const Effect& e) { return e.priority < priority; });
    effects_.insert(at, Effect{std::move(effect), priority});
}

bool Stream::RemoveEffect(const dsp::PeakingEqualizer* effect) {
    std::shared_ptr<dsp::PeakingEqualizer> removed;  // freed after the lock
    Lock lock(mutex_);
    auto at = std::find_if(effects_.begin(), effects_.end(),
                           [&](const Effect& e) { return e.eq.get() == effect; });
    if (at == effects_.end())
        return false;
    removed = std::move(at->eq);
    effects_.erase(at);
    return true;
}

int Stream::ReadSource(float* out, int frames) {
    const int n = decoder_->Read(out, frames);
    for (Effect& e : effects_)
        e.eq->Process(out, size_t(n));
    history_.Append(out, n);
    return n;
}

int Stream::Resample(int frames) {
    int done = 0;
    const uint8_t* none[1] = {nullptr};
    const int sourceCapacity = int(source_.size() / size_t(channels_));
    while (done < frames && !resamplerDrained_) {
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(resampled_.data() + done * channels_)};
        int got = swr_convert(resampler_.get(), out, frames - done, none, 0);
        if (got > 0) {
            done += got;
            continue;
        }
        const int need =
            std::min<int>(sourceCapacity,
                          int(av_rescale_rnd(frames - done, rate_, outputRate_, AV_ROUND_UP)) + 1);
        const int n = decoder_->AtEnd() ? 0 : ReadSource(source_.data(), need);
        if (n > 0) {
            const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(source_.data())};
            got = swr_convert(resampler_.get(), out, frames - done, in, n);
        } else {
            got = swr_convert(resampler_.get(), out, frames - done, nullptr, 0);
            if (got <= 0)
                resamplerDrained_ = true;
        }
        if (got > 0)
            done += got;
    }
    return done;
}

bool Stream::MixInto(float* out, int frames, int64_t outputStart, bool& sounded) {
    Lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        // A caller asking for a position, a level or data holds the lock for
        // microseconds: try again for a moment rather than lose a block of
        // sound to it. Only long work (a seek) makes the stream sit this
        // block out, so the mixer never waits for it.
        const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
        while (!lock.try_lock() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
    }
    if (!lock.owns_lock() || !playing_ || ended_ || endReached_ || !decoder_)
        return false;
    frames = std::min(frames, kMaxBlockFrames);
    if (freshStart_) {
        volume_.JumpToTarget();
        freshStart_ = false;
    }
    if (resetEffects_) {
        for (Effect& e : effects_)
            e.eq->Reset();
        resetEffects_ = false;
    }
    const int64_t streamStart = decoder_->Position();
    int produced;
    float* atRate;  // scratch: the history already has its copy
    if (resampler_) {
        produced = Resample(frames);
        atRate = resampled_.data();
    } else {
        produced = ReadSource(source_.data(), frames);
        atRate = source_.data();
    }
    float* stereo = atRate;
    if (channels_ != 2) {
        for (int i = 0; i < produced; ++i) {
            const float* f = atRate + size_t(i) * channels_;
            stereo_[2 * i] = f[0];
            stereo_[2 * i + 1] = channels_ > 1 ? f[1] : f[0];
        }
        stereo = stereo_.data();
    }
    volume_.Process(stereo, size_t(produced), 2);
    Accumulate(out, stereo, 2 * produced);
    if (produced > 0)
        sounded = true;
    timeline_.Add(outputStart, produced, streamStart, decoder_->Position());
    if (decoder_->AtEnd() && (!resampler_ || resamplerDrained_ || produced < frames)) {
        endReached_ = true;
        endOutput_ = outputStart + produced;
        return true;
    }
    return false;
}

int64_t Stream::PendingEnd() const {
    Lock lock(mutex_);
    return endReached_ && !ended_ ? endOutput_ : -1;
}

}  // namespace tavo::audio
