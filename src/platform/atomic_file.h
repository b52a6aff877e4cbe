#pragma once
// Replacing a file's whole content in one step. The bytes go to a temporary
// file beside it, named "<name>.tavo-save-XXXXXX", which is synced to disk
// and renamed over the old file: the file is always either the old or the
// new version. A process killed between the two steps leaves its temporary
// behind; the next replacement of the same file removes it, and so may a
// start (RemoveSaveLeftovers).

#include <QByteArray>
#include <QString>

namespace tavo::platform {

// False when the file cannot be written. A link is written through to the
// file it names; the new file keeps the old one's permissions.
bool ReplaceFileContent(const QString& fileName, const QByteArray& data);

// Removes the temporaries that killed replacements of `fileName` left.
void RemoveSaveLeftovers(const QString& fileName);

}  // namespace tavo::platform
