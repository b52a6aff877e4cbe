#include "playlist/window/tavo_play_list.h"

namespace tavo::playlist {

TTavoPlayList::TTavoPlayList(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TavoPlayList"));
    setWindowTitle(QStringLiteral("TavoPlayList"));
    setGeometry(DesignedLeft, DesignedTop, DesignedWidth, DesignedHeight);
}

}  // namespace tavo::playlist
