#pragma once
// The picture that remote control shows for a file: one embedded in its tags,
// written once to the user's cache folder, or else a cover image beside it.

#include <QString>

namespace tavo::startup {

// A file: URI of the picture, empty when there is none. `cacheFolder` holds
// the embedded pictures, one file per picture named by its content.
QString CoverArtUrl(const QString& fileName, const QString& cacheFolder);

// cover.jpg, folder.jpg or front.jpg in the file's folder, in any letter
// case; empty when none is there.
QString FolderCoverFile(const QString& fileName);

}  // namespace tavo::startup
