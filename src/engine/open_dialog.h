#pragma once
// The open dialog of the Open command.

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace tavo::engine {

// The dialog's filters, in Qt's form.
QString OpenDialogFilter();

// Makes `dialog` the player's open dialog: several existing files, the audio
// filters shown by their names alone, resizable.
void ConfigureOpenDialog(QFileDialog& dialog);

// Runs the open dialog. Returns the chosen files in the dialog's order, empty
// when cancelled.
QStringList RunOpenDialog(QWidget* parent);

// Runs the dialog of "Сохранить список...": one file, ".m3u8" added to a
// name without it. Empty when cancelled.
QString RunSaveListDialog(QWidget* parent);

}  // namespace tavo::engine
