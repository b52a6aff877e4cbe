#include "engine/open_dialog.h"

#include <QFileDialog>

namespace tavo::engine {

QString OpenDialogFilter() {
    return QStringLiteral(
        "Все поддерживаемые форматы (*.mp3 *.wma *.wav *.ogg *.mp4 *.mp1 *.mp2);;"
        "MPEG Audio (*.mp3 *.mp4 *.mp1 *.mp2);;"
        "Wav File (*.wav);;"
        "WMA File (*.wma);;"
        "Ogg Vorbis (*.ogg)");
}

QStringList RunOpenDialog(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(OpenDialogFilter());
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

}  // namespace tavo::engine
