#pragma once
// One loaded shared library, closed when the object goes. Libraries are only
// opened by an absolute path, so the loader never searches for them.

#include <optional>
#include <string>

namespace tavo::addons {

class SharedLibrary {
  public:
    // Loads `absolutePath` with every symbol bound at once and kept local to
    // the library. Empty when the path is relative or the library does not
    // load; `error` then says why.
    static std::optional<SharedLibrary> Open(const std::string& absolutePath,
                                             std::string* error = nullptr);

    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    // The address of the exported symbol `name`, null when there is none.
    void* Symbol(const char* name) const;
    // Unloads now; the object is empty afterwards.
    void Close();

  private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

}  // namespace tavo::addons
