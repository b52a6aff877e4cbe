/*
 * Builds and runs the player's two modal file dialogs, keeping nothing between calls. For opening,
 * a dialog on the stack passes through ConfigureOpenDialog, which takes its filter from
 * OpenDialogFilter, and is then run. The save dialog sets its own options. Cancelling either
 * yields an empty result.
 */
#include "engine/open_dialog.h"

#include <QFileDialog>

#include "playlist/audio_formats.h"

namespace tavo::engine {

namespace {
// Puts a star before each extension, so the entries must bring their own dot: ".m4a" and ".aac"
// become "*.m4a *.aac".
QString Patterns(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& ext : extensions)
        patterns.append(u'*' + ext);
    return patterns.join(u' ');
}
}  // namespace

QString OpenDialogFilter() {
    // Each ";;" starts another filter, and the patterns that count are those inside its
    // parentheses.
    return QStringLiteral("Все поддерживаемые форматы (") +
           Patterns(playlist::SupportedExtensions()) +
           QStringLiteral(
               ");;"
               "MPEG Audio (*.mp3 *.mp4 *.mp1 *.mp2);;"
               "Wav File (*.wav);;"
               "WMA File (*.wma);;"
               "Ogg Vorbis (*.ogg);;"
               "FLAC, Opus, AAC, WavPack, APE, Musepack, TTA, AIFF (") +
           Patterns(QStringList{".m4a", ".aac"} + playlist::LaterExtensions()) +
           QStringLiteral(");;Списки воспроизведения (*.m3u *.m3u8 *.pls)");
}

void ConfigureOpenDialog(QFileDialog& dialog) {
    // Qt's own dialog matches the patterns without regard to letter case, as
    // the player's extension tests do; a native GTK chooser would hide
    // "SONG.MP3".
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(OpenDialogFilter());
    dialog.setSizeGripEnabled(true);
}

QStringList RunOpenDialog(QWidget* parent) {
    QFileDialog dialog(parent);
    ConfigureOpenDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString RunSaveListDialog(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Accepts a name that does not exist yet, as a new list needs.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("M3U8 (*.m3u8)"));
    // Typing "list" gives back "list.m3u8".
    dialog.setDefaultSuffix(QStringLiteral("m3u8"));
    dialog.setSizeGripEnabled(true);
    // The second test keeps front() below from being called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

}  // namespace tavo::engine
