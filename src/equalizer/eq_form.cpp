#include "equalizer/eq_form.h"

namespace tavo::equalizer {

TEqForm::TEqForm(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint),
      EqBackground(std::make_unique<controls::TTavoPanel>(this)),
      EqOnOffButton(std::make_unique<controls::TTavoCheckedButton>(this)) {
    setObjectName(QStringLiteral("EqForm"));
    setWindowTitle(QStringLiteral("EqForm"));
    setGeometry(DesignedLeft, DesignedTop, DesignedWidth, DesignedHeight);
    EqBackground->resize(DesignedWidth, DesignedHeight);
    EqOnOffButton->resize(25, 12);
    for (auto& band : Bands) {
        band = std::make_unique<controls::TEqControl>(this);
        band->resize(14, 63);
    }
}

}  // namespace tavo::equalizer
