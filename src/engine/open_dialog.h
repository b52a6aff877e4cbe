#pragma once
// The open dialog of the Open command.

#include <QString>
#include <QStringList>

class QWidget;

namespace tavo::engine {

// The dialog's filters, in Qt's form.
QString OpenDialogFilter();

// Multi-select, resizable open dialog with the player's audio filters.
// Returns the chosen files in the dialog's order, empty when cancelled.
QStringList RunOpenDialog(QWidget* parent);

}  // namespace tavo::engine
