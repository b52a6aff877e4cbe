/*
 * Checks whether a shared object may be loaded, loads it and looks up its symbols. Checking and
 * loading are separate steps: Open() repeats only the absolute-path test, so callers run
 * ModuleRefusal() themselves beforehand. A handle has one owner, and moving it leaves the source
 * empty.
 */
#include "platform/module_handle.h"

#include <dlfcn.h>

#include <filesystem>
#include <utility>

namespace tavo::platform {

namespace fs = std::filesystem;

namespace {

bool OthersMayWrite(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A status that cannot be read counts as writable, so an error leads to a refusal.
    return error || (status.permissions() & fs::perms::others_write) != fs::perms::none;
}

}  // namespace

std::string ModuleRefusal(const std::string& path) {
    if (path.empty() || path.front() != '/') {
        return "not an absolute path: " + path;
    }
    std::error_code error;
    // Resolves symbolic links, so the tests below look at the real file and its real folder.
    const fs::path file = fs::canonical(path, error);
    if (error) {
        return path + ": " + error.message();
    }
    if (!fs::is_regular_file(file, error)) {
        return path + " is not a regular file";
    }
    if (OthersMayWrite(file) || OthersMayWrite(file.parent_path())) {
        return path + " or its folder may be written by other users";
    }
    return {};
}

ModuleHandle ModuleHandle::Open(const std::string& path, std::string& error) {
    if (path.empty() || path.front() != '/') {
        error = "not an absolute path: " + path;
        return {};
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? reason : "cannot load " + path;
        return {};
    }
    return ModuleHandle(handle);
}

ModuleHandle::ModuleHandle(ModuleHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

ModuleHandle& ModuleHandle::operator=(ModuleHandle&& other) noexcept {
    // Without this test a self-move would close the handle and then keep it.
    if (this != &other) {
        if (handle_) {
            dlclose(handle_);
        }
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

ModuleHandle::~ModuleHandle() {
    if (handle_) {
        dlclose(handle_);
    }
}

void* ModuleHandle::Symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace tavo::platform
