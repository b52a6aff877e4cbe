#pragma once
// The audio formats the player offers and labels: their file extensions and
// the format label each shows in the playlist.

#include <QString>
#include <QStringList>

namespace tavo::playlist {

// Every extension the player opens, in lower case with its dot: the nine
// first formats, then the later ones.
QStringList SupportedExtensions();
// The extensions added to the first nine (".flac", ".opus", ...).
QStringList LaterExtensions();

}  // namespace tavo::playlist
