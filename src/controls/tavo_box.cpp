#include "controls/tavo_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/display_scale.h"

namespace tavo::controls {

TTavoBox::TTavoBox(QWidget* parent) : QWidget(parent) {}

QImage& TTavoBox::canvas() {
    if (platform::SkinSize(canvas_) != size()) {
        QImage resized = platform::ScaledPicture(size(), QImage::Format_RGB32, Qt::black);
        QPainter painter(&resized);
        painter.drawImage(QPoint(0, 0), canvas_);
        canvas_ = std::move(resized);
        // The canvas covers the whole box: what lies below needs no paint.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    update();
    return canvas_;
}

void TTavoBox::paintEvent(QPaintEvent*) {
    if (canvas_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), canvas_);
}

void TTavoBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        clickArmed_ = true;
}

void TTavoBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const bool inside = clickArmed_ && rect().contains(event->position().toPoint());
    clickArmed_ = false;
    if (inside)
        emit onClick();
}

}  // namespace tavo::controls
