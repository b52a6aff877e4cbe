#pragma once
// What reading a file may cost while it is opened. FFmpeg asks the budget
// before every read from the file (the format context's interrupt callback);
// once the time is up, or once too many bytes came in since the last sign of
// progress, the read fails and the demuxer gives up as at the file's end.
//
// Without it a damaged file could hold the caller for minutes: a parser that
// finds no frame in gigabytes of zeros keeps reading (and growing its buffer)
// to the end of the file, and a WAV file's chunk search walks zeros eight
// bytes at a time.

#include <chrono>
#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
}

namespace tavo::audio {

class ReadBudget {
  public:
    using Clock = std::chrono::steady_clock;
    enum class Spent { Nothing, Time, Bytes };

    // Makes the budget answer the reads of `context` (before it is opened).
    void Attach(AVFormatContext* context) {
        context->interrupt_callback = {&ReadBudget::Interrupt, this};
        context_ = context;
        mark_ = 0;
    }
    // A fresh allowance: `time` from the first bytes read on, and `bytes`
    // between two calls of Progress.
    void Start(Clock::duration time, int64_t bytes) {
        active_ = true;
        time_ = time;
        clockStarted_ = false;
        bytes_ = bytes;
        spent_ = Spent::Nothing;
        Progress();
    }
    // The reading found what it looked for: the byte count starts again.
    void Progress() { mark_ = BytesRead(); }
    // Another allowance of bytes from here on, on the same clock.
    void Allow(int64_t bytes) {
        bytes_ = bytes;
        if (spent_ == Spent::Bytes)
            spent_ = Spent::Nothing;
        Progress();
    }
    // Reads are free again (the file is open).
    void Stop() { active_ = false; }
    // What ran out, if anything, since Start.
    Spent Exceeded() const { return spent_; }

  private:
    static int Interrupt(void* opaque) {
        auto* self = static_cast<ReadBudget*>(opaque);
        return self->active_ && self->Check() != Spent::Nothing ? 1 : 0;
    }
    Spent Check() {
        if (spent_ != Spent::Nothing)
            return spent_;
        const int64_t read = BytesRead();
        // The clock starts once the file answered, so that a disk spinning
        // up for the first read does not count against the file.
        if (!clockStarted_ && read > 0) {
            clockStarted_ = true;
            deadline_ = Clock::now() + time_;
        }
        if (read - mark_ > bytes_)
            spent_ = Spent::Bytes;
        else if (clockStarted_ && Clock::now() > deadline_)
            spent_ = Spent::Time;
        return spent_;
    }
    int64_t BytesRead() const { return context_ && context_->pb ? context_->pb->bytes_read : 0; }

    AVFormatContext* context_ = nullptr;
    bool active_ = false;
    Clock::duration time_{};
    bool clockStarted_ = false;
    Clock::time_point deadline_{};
    int64_t bytes_ = 0;
    int64_t mark_ = 0;
    Spent spent_ = Spent::Nothing;
};

}  // namespace tavo::audio
