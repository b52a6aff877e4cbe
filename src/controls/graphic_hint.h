#pragma once
// The hint machinery of the whole application: an event filter that shows
// the hint (tooltip) of any widget in a TGraphicHintWindow instead of Qt's
// own tooltip, and hides it when the pointer leaves, a button or key is
// pressed, or after the hide pause. HintBitmap, the picture behind every
// hint, is shared by all hints; the start-up loads it.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "controls/graphic_hint_window.h"

namespace tavo::controls {

class GraphicHint : public QObject {
    Q_OBJECT

  public:
    static constexpr int kHidePauseMs = 2500;
    static constexpr int kCursorHeight = 20;

    // Installs itself on the application object; removed when destroyed.
    GraphicHint();
    ~GraphicHint() override;

    QImage HintBitmap;

    // The hint window, made at the first hint.
    TGraphicHintWindow* Window() const { return window_.get(); }
    // Shows `text` as the hint for a pointer at `cursor` (screen coordinates).
    void ShowHint(const QString& text, QPoint cursor);
    void HideHint();

    // The rectangle the platform computes for a hint text: the text's size
    // plus a small margin, below the pointer.
    QRect HintRect(const QString& text, QPoint cursor) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<TGraphicHintWindow> window_;
    QPointer<QWidget> hinted_;
    QTimer hidePause_;
};

}  // namespace tavo::controls
