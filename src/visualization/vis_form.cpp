#include "visualization/vis_form.h"

namespace tavo::visualization {

TVisForm::TVisForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("VisForm"));
    setWindowTitle(QStringLiteral("Плагины Winamp"));
    setGeometry(343, 128, 368, 259);
}

}  // namespace tavo::visualization
