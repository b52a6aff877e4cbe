#pragma once
// One shared object opened by its full path, released when the object goes.
//
// Opened with every symbol bound at once (the loader's whole work happens
// inside Open, on whatever thread calls it) and kept mapped until the process
// ends: the audio module's output libraries may leave threads of their own
// behind, whose code must not be unmapped under them.

#include <string>

namespace tavo::platform {

class ModuleHandle {
  public:
    ModuleHandle() = default;
    // Opens `path`, which must be absolute: nothing is searched for. Empty on
    // failure, with the reason in `error`.
    static ModuleHandle Open(const std::string& path, std::string& error);

    ModuleHandle(ModuleHandle&& other) noexcept;
    ModuleHandle& operator=(ModuleHandle&& other) noexcept;
    ModuleHandle(const ModuleHandle&) = delete;
    ModuleHandle& operator=(const ModuleHandle&) = delete;
    ~ModuleHandle();

    explicit operator bool() const { return handle_ != nullptr; }
    // The exported symbol `name`, null when there is none.
    void* Symbol(const char* name) const;

  private:
    explicit ModuleHandle(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

// Why the file at `path` must not be loaded as the player's code, empty when
// it may: it has to be an absolute path to a regular file that neither other
// users may write nor sits in a folder they may write.
std::string ModuleRefusal(const std::string& path);

}  // namespace tavo::platform
