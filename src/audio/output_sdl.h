#pragma once
// Devices 1 and up: an SDL2 audio device (1 is the system's default output,
// 2... the outputs SDL lists, in its order). Only SDL's audio subsystem is
// used. The device callback copies from the ring and fills any shortfall
// with silence.

#include <SDL2/SDL.h>

#include "audio/output.h"

namespace tavo::audio {

class OutputSdl : public Output {
  public:
    explicit OutputSdl(int device) : device_(device) {}
    ~OutputSdl() override;
    bool Open(SampleRing& ring, int rate) override;
    bool Start() override;
    void Close() override;
    int64_t LatencyFrames() const override { return latency_; }

    // Whether SDL knows output `device` (1 = default, 2... listed ones).
    static bool DeviceExists(int device);
    // Whether the default capture device can be opened (it is closed again).
    static bool CanOpenCapture();

  private:
    static void Callback(void* self, Uint8* stream, int bytes);

    int device_;
    SampleRing* ring_ = nullptr;
    SDL_AudioDeviceID id_ = 0;
    bool subsystem_ = false;
    int64_t latency_ = 0;
};

}  // namespace tavo::audio
