#pragma once
// Code loaded by its full path, and the one rule for which files may be.
//
// A file may be loaded from a trusted folder (the player's own folder, or
// the user's plug-in folder) when the file and every folder from it up to
// that folder belong to root or to the user running the player and nobody
// else may write them (no group or other write bit). A symbolic link met on
// the way counts only when its target passes the same test, so a link out of
// the trusted folder is refused. Plain C++ and POSIX: the entry executable
// and the plug-ins use it without Qt.

#include <string>

namespace tavo::platform {

// Why the file at `path` must not be loaded as code trusted for `folder`,
// empty when it may. Both must be absolute paths.
std::string CodeRefusal(const std::string& path, const std::string& folder);

class SharedObject {
  public:
    enum class Unload {
        Allowed,
        // Kept mapped until the process ends (RTLD_NODELETE): for code whose
        // threads, or whose posted work, may outlive the object.
        Never,
    };

    SharedObject() = default;
    // Opens `path` after CodeRefusal(path, folder), with every symbol bound
    // at once and kept local to the object. Empty on failure, with the
    // reason in `error`.
    static SharedObject Open(const std::string& path, const std::string& folder, Unload unload,
                             std::string& error);

    SharedObject(SharedObject&& other) noexcept;
    SharedObject& operator=(SharedObject&& other) noexcept;
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;
    ~SharedObject();

    explicit operator bool() const { return handle_ != nullptr; }
    // The exported symbol `name`, null when there is none.
    void* Symbol(const char* name) const;
    // The loader's handle, for hosts that hand it on to the code they load.
    void* Handle() const { return handle_; }
    // Unloads now (unless opened with Unload::Never); empty afterwards.
    void Close();

  private:
    explicit SharedObject(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

}  // namespace tavo::platform
