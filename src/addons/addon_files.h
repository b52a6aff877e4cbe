#pragma once
// The libraries of an add-on folder that may be loaded.

#include <string>
#include <vector>

namespace tavo::addons {

// Absolute paths of the regular files "*.so" (extension in any letter case)
// directly in `folder`, sorted by name so that the loading order is the same
// on every start. Empty when the folder is missing, is not a folder, or can be
// written by every user (anyone could place code there). Files that every
// user can write are left out for the same reason; symbolic links count as
// the files they point to.
std::vector<std::string> AddonFiles(const std::string& folder);

}  // namespace tavo::addons
