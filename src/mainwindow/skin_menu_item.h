#pragma once
// One item of the skin submenu: it carries the index of its skin in the skin
// list.

#include <QAction>

namespace tavo::mainwindow {

class TNewMenuItem : public QAction {
    Q_OBJECT
  public:
    TNewMenuItem(int skinIndex, const QString& caption, QObject* parent)
        : QAction(caption, parent), SkinIndex(skinIndex) {}

    const int SkinIndex;
};

}  // namespace tavo::mainwindow
