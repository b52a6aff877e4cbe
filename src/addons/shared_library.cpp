/*
 * Keeps a dlopen handle under one owner: Open acquires it, moves pass it on and leave null behind,
 * and Close or destruction releases it.
 */
#include "addons/shared_library.h"

#include <dlfcn.h>

#include <utility>

namespace tavo::addons {

std::optional<SharedLibrary> SharedLibrary::Open(const std::string& absolutePath,
                                                 std::string* error) {
    if (absolutePath.empty() || absolutePath.front() != '/') {
        if (error) {
            *error = "not an absolute path: " + absolutePath;
        }
        return std::nullopt;
    }
    void* handle = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            // Reading dlerror clears it, so its one result serves both the test and the message.
            const char* reason = dlerror();
            *error = reason ? reason : "cannot load " + absolutePath;
        }
        return std::nullopt;
    }
    return SharedLibrary(handle);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    // Self-assignment would otherwise unload the library it should keep.
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

SharedLibrary::~SharedLibrary() {
    Close();
}

// Addresses returned here must not be used after Close.
void* SharedLibrary::Symbol(const char* name) const {
    if (!handle_) {
        return nullptr;
    }
    return dlsym(handle_, name);
}

void SharedLibrary::Close() {
    if (handle_) {
        // The handle is nulled as it is passed on, so a second Close or the destructor does
        // nothing.
        dlclose(std::exchange(handle_, nullptr));
    }
}

}  // namespace tavo::addons
