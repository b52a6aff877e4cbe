/*
 * Checks who owns and who may write a file and the folders leading to it, then loads it with
 * dlopen and owns the handle. Open asks CodeRefusal first, which expresses the file relative to
 * the trusted folder, resolves that folder, and leaves the checks below it to WalkRefusal. A
 * refusal travels as text, and an empty string means permission. A handle has one owner at a time:
 * a move empties its source.
 */
#include "platform/shared_object.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace tavo::platform {

namespace fs = std::filesystem;

namespace {

// Links followed at most on one path, as the kernel allows.
constexpr int kMaxLinks = 40;

// Empty when `status` belongs to root or to this user and nobody else may
// write it.
std::string OwnerRefusal(const struct stat& status, const fs::path& at) {
    if (status.st_uid != 0 && status.st_uid != geteuid()) {
        return at.string() + " belongs to another user";
    }
    // Mode 0755 passes; 0775 is refused for its group bit, even when root owns the file.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return at.string() + " may be written by other users";
    }
    return {};
}

// `relative`, a path below `root` (a trusted folder given by its real
// path), walked one part at a time.
std::string WalkRefusal(const fs::path& root, const fs::path& relative, int links) {
    struct stat status {};
    if (lstat(root.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return root.string() + " is not a folder";
    }
    if (std::string refusal = OwnerRefusal(status, root); !refusal.empty()) {
        return refusal;
    }
    fs::path at = root;
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        at /= *part;
        if (lstat(at.c_str(), &status) != 0) {
            return at.string() + ": no such file or folder";
        }
        const bool last = std::next(part) == relative.end();
        if (S_ISLNK(status.st_mode)) {
            if (links >= kMaxLinks) {
                return at.string() + ": too many links";
            }
            std::error_code error;
            fs::path target = fs::read_symlink(at, error);
            if (error) {
                return at.string() + ": " + error.message();
            }
            if (target.is_relative()) {
                target = at.parent_path() / target;
            }
            // The parts not walked yet follow the target. With root /opt/tavo, path lib/a.so and
            // lib linking to real, the target becomes /opt/tavo/real/a.so and the walk goes on
            // with real/a.so.
            for (auto rest = std::next(part); rest != relative.end(); ++rest) {
                target /= *rest;
            }
            // Compared as text, without touching the disk: a link in /opt/tavo/lib to ../../x
            // gives /opt/x, which is ../x from the root and is refused.
            const fs::path inside = target.lexically_normal().lexically_relative(root);
            if (inside.empty() || *inside.begin() == "..") {
                return at.string() + " leads out of " + root.string();
            }
            // Starts over from the root, so the folders the target passes through are checked too.
            // The count goes along, so links that form a loop end at kMaxLinks.
            return WalkRefusal(root, inside, links + 1);
        }
        // Links were handled above, so this is the type of the entry itself.
        if (last ? !S_ISREG(status.st_mode) : !S_ISDIR(status.st_mode)) {
            return at.string() + (last ? " is not a regular file" : " is not a folder");
        }
        if (std::string refusal = OwnerRefusal(status, at); !refusal.empty()) {
            return refusal;
        }
    }
    return {};
}

}  // namespace

std::string CodeRefusal(const std::string& path, const std::string& folder) {
    const fs::path file(path);
    const fs::path trusted(folder);
    if (!file.is_absolute()) {
        return "not an absolute path: " + path;
    }
    if (!trusted.is_absolute()) {
        return "not an absolute folder: " + folder;
    }
    // The file is named below the trusted folder as given; the walk starts
    // at the folder's real place, so links above it do not count.
    fs::path base = trusted.lexically_normal();
    if (!base.has_filename()) {
        base = base.parent_path();  // "/opt/tavo/" names the folder "/opt/tavo"
    }
    const fs::path relative = file.lexically_normal().lexically_relative(base);
    // Normalizing comes first, so /opt/tavo/../x.so turns into ../x.so and is refused here.
    if (relative.empty() || *relative.begin() == ".." || relative == ".") {
        return path + " is not inside " + folder;
    }
    std::error_code error;
    const fs::path root = fs::canonical(trusted, error);
    if (error) {
        return folder + ": " + error.message();
    }
    return WalkRefusal(root, relative, 0);
}

SharedObject SharedObject::Open(const std::string& path, const std::string& folder, Unload unload,
                                std::string& error) {
    if (std::string refusal = CodeRefusal(path, folder); !refusal.empty()) {
        error = std::move(refusal);
        return {};
    }
    // RTLD_NOW makes a missing symbol fail here, with a reason, instead of at a later call.
    const int flags = RTLD_NOW | RTLD_LOCAL | (unload == Unload::Never ? RTLD_NODELETE : 0);
    void* handle = dlopen(path.c_str(), flags);
    if (!handle) {
        // dlerror clears its message once read, so it is called once and the result kept.
        const char* reason = dlerror();
        error = reason ? reason : "cannot load " + path;
        return {};
    }
    return SharedObject(handle);
}

SharedObject::SharedObject(SharedObject&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SharedObject& SharedObject::operator=(SharedObject&& other) noexcept {
    // Without this test, assigning an object to itself would unload its library.
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

SharedObject::~SharedObject() {
    Close();
}

void* SharedObject::Symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

void SharedObject::Close() {
    if (handle_) {
        // The member is null before dlclose runs, so a second Close, or the destructor after it,
        // does nothing.
        dlclose(std::exchange(handle_, nullptr));
    }
}

}  // namespace tavo::platform
