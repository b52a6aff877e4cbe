#pragma once
// The about window: a fixed dialog-style window, 398 x 300, centred. Its
// picture, captions and spectrum come with the about window's own work.

#include <QWidget>

namespace tavo::about {

class TAboutForm : public QWidget {
    Q_OBJECT
  public:
    explicit TAboutForm(QWidget* parent = nullptr);
};

}  // namespace tavo::about
