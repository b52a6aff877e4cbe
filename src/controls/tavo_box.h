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

  signals:
    void onClick();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage canvas_;
    bool clickArmed_ = false;
};

}  // namespace tavo::controls
