#pragma once
// Frames of a surface's strip that the X server shows on its own clock: each
// frame waits in the server (the SYNC extension's Await on its SERVERTIME
// counter) until its time and is then copied from the strip the server
// holds, so nothing in the player wakes for a frame. The frames go over a
// connection of their own, which no other request waits behind, into a
// window laid over the surface's; ending removes that window through the
// surface's connection, so frames still waiting in the server show nowhere
// and what the surface is sent next shows at once.

#include <QSize>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

struct xcb_connection_t;

namespace tavo::controls {

class XcbSurface;

class XcbTimedStrip {
  public:
    // The strip start (as XcbSurface::ShowStrip takes it) of frame `frame`;
    // frame 0 is shown at once, frame k `k` intervals later.
    using FrameStart = std::function<int(int64_t frame)>;

    // Frames every `intervalMs` over the surface's window, `size` device
    // pixels large, from the strip it holds. Null where that cannot be: no
    // strip, no SYNC extension or server clock, no second connection to the
    // surface's server.
    static std::unique_ptr<XcbTimedStrip> Start(XcbSurface& surface, QSize size, int intervalMs,
                                                FrameStart start);
    ~XcbTimedStrip();
    XcbTimedStrip(const XcbTimedStrip&) = delete;
    XcbTimedStrip& operator=(const XcbTimedStrip&) = delete;

    // Queues the frames of the next two seconds. False once the frames can
    // no longer be trusted to show: the server has fallen behind them or the
    // connection failed; the caller then shows its frames itself.
    bool TopUp();
    // How many frames after frame 0 have come due, by this process's clock.
    int64_t FramesDue() const;

  private:
    XcbTimedStrip() = default;
    // The first request of every frame: wait for the server's clock.
    void AwaitServerTime(int64_t ms);

    xcb_connection_t* shared_ = nullptr;  // the surface's, which made the window
    xcb_connection_t* own_ = nullptr;
    uint32_t window_ = 0;
    uint32_t gc_ = 0;  // on own_
    uint32_t strip_ = 0;
    QSize stripSize_;
    QSize size_;
    uint32_t counter_ = 0;  // SERVERTIME
    int64_t serverStartMs_ = 0;
    std::chrono::steady_clock::time_point localStart_;
    int intervalMs_ = 20;
    FrameStart start_;
    int64_t queued_ = 0;     // frames sent so far, frame 0 not counted
    int64_t confirmed_ = 0;  // frames the server is known to have shown
    struct Marker {
        unsigned sequence;
        int64_t frame;  // the last frame sent before it
    };
    std::deque<Marker> markers_;
};

}  // namespace tavo::controls
