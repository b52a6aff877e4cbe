#pragma once
// The playlist's list: black, without a border. The skinned scroll bar
// scrolls it by line-scroll requests.

#include <QListWidget>

#include "controls/line_scroll.h"

namespace tavo::controls {

class TTavoListBox : public QListWidget {
    Q_OBJECT

  public:
    explicit TTavoListBox(QWidget* parent = nullptr);

  signals:
    // A double click anywhere on the list, after the list's own handling of
    // it (which selects the line under the pointer).
    void onDblClick();

  public slots:
    // Scrolls `count` lines, one after another, as the list's own line
    // buttons would.
    void lineScroll(tavo::controls::LineScroll direction, int count);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace tavo::controls
