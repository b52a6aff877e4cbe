#pragma once
// How the player's windows show in the desktop's taskbar and pager: one
// entry, the main window's, and Tavo's icon on every window.

#include <QIcon>

class QWidget;

namespace tavo::startup {

// Tavo's icon at the sizes a window manager asks for, drawn from the SVG
// bundled with the player.
QIcon TavoIcon();

// Makes `window` part of `owner`'s entry: transient for it, skipping the
// taskbar and the pager, now and after each showing.
void AttachToMainWindow(QWidget& window, QWidget& owner);

}  // namespace tavo::startup
