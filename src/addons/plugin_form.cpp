#include "addons/plugin_form.h"

namespace tavo::addons {

TPluginForm::TPluginForm(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("PluginForm"));
    setWindowTitle(QStringLiteral("Плагины"));
    resize(318, 274);
}

}  // namespace tavo::addons
