#pragma once
// A surface the analysers draw on. The drawing goes into a canvas of the
// box's size, kept between ticks and shown by the next paint.

#include <QImage>
#include <QWidget>

namespace tavo::controls {

class TTavoBox : public QWidget {
    Q_OBJECT

  public:
    explicit TTavoBox(QWidget* parent = nullptr);

    // The drawing surface, at the box's current size. Asking for it schedules
    // a repaint.
    QImage& canvas();
    // The same surface without scheduling anything; Present() afterwards
    // repaints the rectangle whose pixels differ from the last presented
    // picture, and nothing when none do.
    QImage& DrawingCanvas();
    void Present();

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
};

}  // namespace tavo::controls
