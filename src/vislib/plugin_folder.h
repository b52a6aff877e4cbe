#pragma once
// The folder of the plug-ins: what it lists, and which paths count as inside
// it. Plug-ins are only ever loaded by a full path inside this one folder.

#include <string>
#include <vector>

namespace tavo::vislib {

class PluginFolder {
  public:
    // `folder`: absolute; a trailing "/" is optional.
    explicit PluginFolder(std::string folder);

    const std::string& Path() const { return folder_; }  // ends with "/"

    // The full paths of the regular files named "*.so" (any letter case)
    // directly in the folder, sorted by name. A name holding `delimiter`
    // cannot be told apart in a joined list and is left out.
    std::vector<std::string> List(char delimiter) const;

    // True when `path` names a file directly in this folder that may be
    // loaded as code trusted for it (platform::CodeRefusal: a link counts
    // only when its target inside the folder passes too).
    bool Holds(const std::string& path) const;

  private:
    std::string folder_;
};

}  // namespace tavo::vislib
