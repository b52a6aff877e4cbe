#pragma once
// The module's own window: shows the newest picture of its FrameExchange.
// Lives on the user-interface thread; closing it only tells the module to
// end (the module's Quit removes it).

#include <QWidget>
#include <memory>

#include "frame_exchange.h"

namespace tavo::vis_scope {

class FrameWindow : public QWidget {
  public:
    FrameWindow(std::shared_ptr<FrameExchange> frames, const QString& title);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::shared_ptr<FrameExchange> frames_;
};

}  // namespace tavo::vis_scope
