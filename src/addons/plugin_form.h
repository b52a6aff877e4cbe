#pragma once
// The add-on window: a tool window with a 318 x 274 client area, centred. The
// add-on host and its list come with the add-on work.

#include <QWidget>

namespace tavo::addons {

class TPluginForm : public QWidget {
    Q_OBJECT
  public:
    explicit TPluginForm(QWidget* parent = nullptr);
};

}  // namespace tavo::addons
