#include "equalizer/eq_form.h"

namespace tavo::equalizer {

TEqForm::TEqForm(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("EqForm"));
    setWindowTitle(QStringLiteral("EqForm"));
    setGeometry(DesignedLeft, DesignedTop, DesignedWidth, DesignedHeight);
}

}  // namespace tavo::equalizer
