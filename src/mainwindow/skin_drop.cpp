/*
 * Runs the same Archives test on drag enter, move and drop, so a drop is judged by the rule that
 * accepted the hover before apply_ gets a path.
 */
#include "mainwindow/skin_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "skins/classic_skin.h"

namespace tavo::mainwindow {

QStringList SkinDrop::Archives(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    QStringList archives;
    for (const QUrl& url : data->urls()) {
        // One remote URL or other file discards the paths already gathered: a.wsz with b.mp3 gives
        // an empty list.
        if (!url.isLocalFile() || !skins::IsClassicArchiveName(url.fileName()))
            return {};
        archives << url.toLocalFile();
    }
    return archives;
}

bool SkinDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (Archives(drag->mimeData()).isEmpty())
                break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList archives = Archives(drop->mimeData());
            // Breaking out reaches the base filter, which returns false, so the watched object
            // still gets the event.
            if (archives.isEmpty())
                break;
            drop->acceptProposedAction();
            // One skin shows at a time: the last one dropped.
            apply_(archives.last());
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavo::mainwindow
