#pragma once
// The playlist's colours a skin may set in [PlayList] of skin.ini, each as
// "red,green,blue": NormalText (both lines of a row), CurrentText (the
// playing row), NormalBG (a row's background) and SelectedBG (a selected
// row's). A key that is missing or unreadable keeps the player's colour.

#include <QColor>
#include <QString>
#include <optional>

namespace tavo::skins {

struct PlaylistColours {
    std::optional<QColor> NormalText;
    std::optional<QColor> CurrentText;
    std::optional<QColor> NormalBG;
    std::optional<QColor> SelectedBG;

    // Reads `folder` + "skin.ini" (folder ending in "/").
    static PlaylistColours Read(const QString& folder);
};

}  // namespace tavo::skins
