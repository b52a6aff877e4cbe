#pragma once
// A control's own X window, painted by requests to the X server instead of
// through Qt's backing store: pictures are put straight into the window, and
// a strip held by the server (a pixmap) is copied into it, which costs one
// small request per frame. Exists only on Qt's xcb platform with a 24 or 32
// bit true-colour window whose pixels match QImage::Format_RGB32.

#include <QImage>
#include <QSize>
#include <cstdint>
#include <memory>

class QWidget;
struct xcb_connection_t;

namespace tavo::controls {

class XcbSurface {
  public:
    // A surface for `widget`, null off xcb. The widget becomes a native
    // window that Qt does not paint at the first request once its top-level
    // is visible; until then every request answers false.
    static std::unique_ptr<XcbSurface> Create(QWidget& widget);
    ~XcbSurface();
    XcbSurface(const XcbSurface&) = delete;
    XcbSurface& operator=(const XcbSurface&) = delete;

    // Whether the widget is a window this surface paints.
    bool Active() const { return window_ != 0; }
    // Puts `picture` (Format_RGB32, device pixels) at the window's top left
    // corner. False where the window cannot take it.
    bool ShowPicture(const QImage& picture);
    // Puts the whole rows `top` to `bottom` of `picture` (Format_RGB32) at
    // the same place in the window.
    bool ShowRows(const QImage& picture, int top, int bottom);
    // Keeps `strip` (Format_RGB32) on the server for ShowStrip.
    bool SetStrip(const QImage& strip);
    // Window column x shows strip column x - start, black where the strip
    // does not reach, over a window `size` device pixels large.
    bool ShowStrip(int start, QSize size);
    // Sends every request waiting for the event loop's pass now.
    void FlushNow();

  private:
    friend class XcbTimedStrip;

    explicit XcbSurface(QWidget& widget, xcb_connection_t* connection);
    // Makes the window and finds its depth, once the top-level is shown.
    bool Ready();
    void PutImage(uint32_t drawable, const QImage& picture, int top, int bottom);

    QWidget& widget_;
    xcb_connection_t* connection_;
    uint32_t window_ = 0;
    uint32_t gc_ = 0;  // black foreground, no exposure events
    uint8_t depth_ = 0;
    bool usable_ = true;
    uint32_t strip_ = 0;
    QSize stripSize_;
};

// Paints `widget` with `picture` through `surface` while it is active; when
// the window cannot take those pixels, drops the surface and has Qt paint the
// widget again. False when Qt is to paint it now.
bool PaintThroughSurface(QWidget& widget, std::unique_ptr<XcbSurface>& surface,
                         const QImage& picture);

}  // namespace tavo::controls
