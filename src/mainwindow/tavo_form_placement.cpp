// Placement of the main window: every move passes through the snapping to the
// work area and to the playlist window's edges before the window moves.

#include "mainwindow/tavo_form.h"
#include "platform/window_snap.h"
#include "playlistwindow/tavo_play_list.h"

namespace tavo::mainwindow {

void TTavoForm::MoveWindow(QPoint place) {
    const QPoint snapped = platform::SnapMainWindow(place, size(), size(), platform::WorkArea(),
                                                    context_.playList.geometry());
    if (snapped != pos())
        move(snapped);
}

void TTavoForm::SnapPlacesFromSettings() {
    // The playlist first, so that the main window snaps to where it stays.
    context_.playList.PlaceWindow(context_.playList.geometry());
    MoveWindow(pos());
}

}  // namespace tavo::mainwindow
