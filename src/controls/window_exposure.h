#pragma once
// Whether anyone can see a top-level window: shown, not minimised, and
// exposed. The X server reports a window that is unmapped or iconified (and,
// with Qt's xcb platform, one wholly covered) as not exposed. seenChanged
// tells each change once.

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace tavo::controls {

class WindowExposure : public QObject {
    Q_OBJECT

  public:
    explicit WindowExposure(QWidget& window);

    bool Seen() const { return seen_; }

  signals:
    void seenChanged(bool seen);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void WatchHandle();
    void Update();

    QWidget& window_;
    QPointer<QWindow> handle_;
    bool seen_ = false;
};

}  // namespace tavo::controls
