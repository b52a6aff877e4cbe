#pragma once
// The libraries of an add-on folder that may be loaded.

#include <string>
#include <vector>

namespace tavo::addons {

// Absolute paths of the regular files "*.so" (extension in any letter case)
// directly in `folder`, sorted by name so that the loading order is the same
// on every start, that may be loaded as code trusted for `folder`
// (platform::CodeRefusal): none when the folder is missing, is not a folder,
// or others may write it, since anyone could place code there.
std::vector<std::string> AddonFiles(const std::string& folder);

}  // namespace tavo::addons
