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

#include "winamp_vis.h"

namespace tavo::vislib {

class PluginLibrary {
  public:
    // Loads `path` (an absolute path: no search) and reads its header.
    // Returns nullptr when the file is not a shared object, exports no
    // winampVisGetHeader, or its header is missing, of another version or
    // lists no module.
    static std::unique_ptr<PluginLibrary> Open(const std::string& path);
    // Takes over a handle from dlopen; Open is the way to get one.
    PluginLibrary(std::string path, void* handle) : path_(std::move(path)), handle_(handle) {}
    ~PluginLibrary();

    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& Description() const { return description_; }
    int ModuleCount() const { return int(modules_.size()); }
    // The module's description; "" for an index out of range.
    std::string ModuleName(int index) const;
    // nullptr for an index out of range.
    winampVisModule* Module(int index) const;
    void* Handle() const { return handle_; }

  private:
    std::string path_;
    void* handle_ = nullptr;
    std::string description_;
    std::vector<winampVisModule*> modules_;
};

}  // namespace tavo::vislib
