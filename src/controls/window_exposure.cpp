#include "controls/window_exposure.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace tavo::controls {

WindowExposure::WindowExposure(QWidget& window) : window_(window) {
    window_.installEventFilter(this);
    WatchHandle();
    seen_ = window_.isVisible() && !window_.isMinimized() && handle_ && handle_->isExposed();
}

void WindowExposure::WatchHandle() {
    QWindow* handle = window_.windowHandle();
    if (handle == handle_)
        return;
    if (handle_)
        handle_->removeEventFilter(this);
    handle_ = handle;
    if (handle_)
        handle_->installEventFilter(this);
}

bool WindowExposure::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Expose:
        case QEvent::WindowStateChange:
        case QEvent::WinIdChange:
            if (watched == &window_)
                WatchHandle();
            Update();
            break;
        default:
            break;
    }
    return false;
}

void WindowExposure::Update() {
    const bool seen =
        window_.isVisible() && !window_.isMinimized() && handle_ && handle_->isExposed();
    if (seen != seen_) {
        seen_ = seen;
        emit seenChanged(seen);
    }
}

}  // namespace tavo::controls
