#pragma once
// Pictures handed from a module's thread to its window on the user-interface
// thread: the module paints into its own back image and swaps it in; the
// window paints the latest front image. Neither side waits for the other
// longer than a swap.

#include <QImage>
#include <QSize>
#include <atomic>
#include <mutex>

namespace tavo::vis_scope {

class FrameExchange {
  public:
    // Module thread: swaps `back` in as the newest picture (`back` gets the
    // previous one to paint over). True when the window has no repaint
    // pending yet, so the caller should ask for one.
    bool Publish(QImage& back);
    // User-interface thread.
    template <typename Paint>
    void Read(Paint paint) {
        std::lock_guard lock(mutex_);
        repaintAsked_.store(false);
        paint(front_);
    }

    // The window's size, written by the window and read by the module.
    void SetSize(QSize size) {
        size_.store(uint64_t(size.width()) << 32 | uint32_t(size.height()));
    }
    QSize Size() const {
        const uint64_t both = size_.load();
        return {int(both >> 32), int(both & 0xffffffffu)};
    }

    // The user closed the window: the module ends at its next Render.
    void Close() { closed_.store(true); }
    bool Closed() const { return closed_.load(); }

  private:
    std::mutex mutex_;
    QImage front_;
    std::atomic<bool> repaintAsked_{false};
    std::atomic<uint64_t> size_{0};
    std::atomic<bool> closed_{false};
};

}  // namespace tavo::vis_scope
