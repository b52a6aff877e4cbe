/*
 * Ties secondary windows to a main one at the X11 level and draws the icon. Attaching links the
 * two in the toolkit and installs an event filter that lives as long as the window; after each
 * show event the filter queues the step that writes the owner property and asks the window manager
 * for the skip states. Without an X11 connection that step does nothing, and just the toolkit's
 * own link remains.
 */
#include "startup/desktop_windows.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cstdlib>

namespace tavo::startup {

namespace {

// The 0 is only_if_exists, so the server creates a missing name, and XCB_ATOM_NONE means that the
// request failed. The reply is malloc'd by xcb and owned here; free accepts null.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER, asked of the window manager,
// which owns the property of a mapped window.
void SkipTaskbarAndPager(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root) {
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skips{Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                          Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE || skips[0] == XCB_ATOM_NONE || skips[1] == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = state;
    event.data.data32[0] = 1;  // _NET_WM_STATE_ADD
    event.data.data32[1] = skips[0];
    event.data.data32[2] = skips[1];
    event.data.data32[3] = 1;  // from an application
    // Goes to the root with the substructure masks, because that is where a window manager listens
    // for such requests.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // xcb buffers requests; without the flush this one, and the property written before it, could
    // wait for later traffic.
    xcb_flush(connection);
}

}  // namespace

QIcon TavoIcon() {
    const QIcon drawn(QStringLiteral(":/tavo/tavo.svg"));
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(drawn.pixmap(QSize(size, size)));
    return icon;
}

namespace {

void ApplyOwner(QWidget& window, QWidget& owner) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screen.rem == 0)
        return;
    const auto xWindow = xcb_window_t(window.winId());
    const auto xOwner = xcb_window_t(owner.winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xWindow, XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &xOwner);
    SkipTaskbarAndPager(connection, xWindow, screen.data->root);
}

// The toolkit rewrites WM_TRANSIENT_FOR (it keeps it for dialogs and tool
// windows only) and the window manager drops the states at each hiding: both
// are written again after every showing.
class OwnerKeeper : public QObject {
  public:
    OwnerKeeper(QWidget& window, QWidget& owner)
        : QObject(&window), window_(window), owner_(owner) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            // Queued, because the show event arrives while the toolkit is still showing the
            // window. The keeper is the context object, so a call still pending at its destruction
            // is dropped.
            QMetaObject::invokeMethod(
                this, [this] { ApplyOwner(window_, owner_); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QWidget& window_;
    // Used again at each showing, so the owner must outlive the window.
    QWidget& owner_;
};

}  // namespace

void AttachToMainWindow(QWidget& window, QWidget& owner) {
    // winId creates the native windows; before that windowHandle can be null, with nothing to
    // link.
    window.winId();
    owner.winId();
    if (window.windowHandle() != nullptr)
        window.windowHandle()->setTransientParent(owner.windowHandle());
    new OwnerKeeper(window, owner);
    // A window already on screen sends no show event for the filter to catch.
    if (window.isVisible())
        ApplyOwner(window, owner);
}

}  // namespace tavo::startup
