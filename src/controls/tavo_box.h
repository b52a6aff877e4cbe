#pragma once
// A surface the analysers draw on. The drawing goes into a canvas of the
// box's size, kept between ticks and shown by the next paint.

#include <QImage>
#include <QWidget>
#include <memory>

namespace tavo::controls {

class XcbSurface;

class TTavoBox : public QWidget {
    Q_OBJECT

  public:
    explicit TTavoBox(QWidget* parent = nullptr);
    ~TTavoBox() override;

    // The drawing surface, at the box's current size. Asking for it schedules
    // a repaint.
    QImage& canvas();
    // The same surface without scheduling anything; Present() afterwards
    // repaints the rectangle whose pixels differ from the last presented
    // picture, and nothing when none do.
    QImage& DrawingCanvas();
    void Present();

    // On X11, Present() sends the changed rows straight to the X server into
    // a window of the box's own, with none of Qt's painting; the surface, or
    // null on other platforms.
    XcbSurface* paintThroughServer();
    XcbSurface* serverSurface() const { return surface_.get(); }
    QPaintEngine* paintEngine() const override;

  signals:
    void onClick();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage canvas_;
    // What the last Present() found on the canvas.
    QImage presented_;
    // False once the canvas was handed out with a repaint: presented_ may
    // then differ from what the screen shows.
    bool presentedShown_ = false;
    bool clickArmed_ = false;
    std::unique_ptr<XcbSurface> surface_;
};

}  // namespace tavo::controls
