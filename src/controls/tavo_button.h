#pragma once
// A picture button of the skinned windows. It has no states of its own: its
// window paints the normal, pressed and released pictures into it.

#include "controls/tavo_image.h"

namespace tavo::controls {

class TTavoButton : public TTavoImage {
    Q_OBJECT

  public:
    explicit TTavoButton(QWidget* parent = nullptr);

    // True for a TTavoButton itself, not for a class derived from it: the
    // shared mouse handlers tell buttons apart this way.
    static bool isTavoButton(const QObject* object);

  signals:
    void onMouseEnter();
    void onMouseLeave();

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

}  // namespace tavo::controls
