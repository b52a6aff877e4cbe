#include "controls/tavo_list_box.h"

#include <QScrollBar>
#include <algorithm>

namespace tavo::controls {

TTavoListBox::TTavoListBox(QWidget* parent) : QListWidget(parent) {
    setFrameShape(QFrame::NoFrame);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    viewport()->setAutoFillBackground(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

void TTavoListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    emit onDblClick();
}

void TTavoListBox::lineScroll(LineScroll direction, int count) {
    // One move by `count` steps, held at the ends as that many single steps
    // would be; step by step, a drag over 100,000 lines took seconds.
    QScrollBar* bar = verticalScrollBar();
    const qint64 steps = qint64(bar->singleStep()) * std::max(count, 0);
    const qint64 target =
        direction == LineScroll::Down ? bar->value() + steps : bar->value() - steps;
    bar->setValue(int(std::clamp<qint64>(target, bar->minimum(), bar->maximum())));
}

}  // namespace tavo::controls
