#pragma once
// One loaded plug-in: its shared object, its header and its modules.
//
// The object is opened with RTLD_NODELETE: once loaded, a plug-in's code stays
// mapped until the process ends. A module's thread may still be inside it
// (a plug-in that hangs), and a plug-in drawing with Qt leaves posted events
// whose code lives in it; unloading would turn either into a crash.

#include <memory>
#include <string>
#include <vector>

#include "platform/shared_object.h"
#include "winamp_vis.h"

namespace tavo::vislib {

class PluginLibrary {
  public:
    // Loads `path` (an absolute path: no search), trusted for the plug-in
    // folder `folder` (platform::CodeRefusal), and reads its header.
    // Returns nullptr when the file is refused, is not a shared object,
    // exports no winampVisGetHeader, or its header is missing, of another
    // version or lists no module.
    static std::unique_ptr<PluginLibrary> Open(const std::string& path, const std::string& folder);
    // Takes over a loaded object; Open is the way to get one.
    PluginLibrary(std::string path, platform::SharedObject object)
        : path_(std::move(path)), object_(std::move(object)) {}

    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& Description() const { return description_; }
    int ModuleCount() const { return int(modules_.size()); }
    // The module's description; "" for an index out of range.
    std::string ModuleName(int index) const;
    // nullptr for an index out of range.
    winampVisModule* Module(int index) const;
    void* Handle() const { return object_.Handle(); }

  private:
    std::string path_;
    platform::SharedObject object_;
    std::string description_;
    std::vector<winampVisModule*> modules_;
};

}  // namespace tavo::vislib
