#pragma once
// The window of the Winamp visualization plug-ins: a sizeable window,
// 368 x 259 at (343, 128). Its lists come with the visualization host; for now
// it is the bare window.

#include <QWidget>

namespace tavo::visualization {

class TVisForm : public QWidget {
    Q_OBJECT
  public:
    explicit TVisForm(QWidget* parent = nullptr);
};

}  // namespace tavo::visualization
