#pragma once
// "Tahoma" and "MS Sans Serif" come from Wine's free faces, installed in a
// folder that fontconfig does not search.

#include <QString>

namespace tavo::startup {

inline constexpr char kWineFontFolder[] = "/usr/share/wine/fonts";

// Registers the faces found in `folder` with the application; returns how
// many were registered. Needs the application object.
int RegisterWineFonts(const QString& folder = QString::fromLatin1(kWineFontFolder));

}  // namespace tavo::startup
