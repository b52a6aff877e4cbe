// Which layouts of files, folders and links the loader accepts as code.

#include "platform/shared_object.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tavo::platform {
namespace {

namespace fs = std::filesystem;

// A private temporary folder holding `trusted/` (the folder code is trusted
// for) and `outside/`, both 0755.
class Layout {
  public:
    Layout() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string. The
        // folder it makes is open to its owner only.
        std::string pattern = (fs::temp_directory_path() / "tavo-shared-object-XXXXXX").string();
        base_ = mkdtemp(pattern.data());
        Folder("trusted");
        Folder("outside");
    }
    // The error_code overloads keep a failed cleanup from throwing out of the destructor. The
    // owner's permissions are added back first so that they do not hinder the removal.
    ~Layout() {
        std::error_code error;
        fs::permissions(base_, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(base_, error);
    }
    // A copy would name the same folder, and the first of the two destroyed would delete it under
    // the other.
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    std::string Trusted() const { return At("trusted"); }
    // Only joins the names: links and `..` stay as written, and nothing has to exist there.
    std::string At(const std::string& relative) const { return (base_ / relative).string(); }

    // The mode is set by chmod because the umask would strip bits such as group write from a
    // folder at creation. Parents created on the way keep their default mode.
    std::string Folder(const std::string& relative, mode_t mode = 0755) const {
        fs::create_directories(base_ / relative);
        chmod(At(relative).c_str(), mode);
        return At(relative);
    }
    // The unnamed stream closes at the end of its statement, before the chmod. The text is no
    // loadable module, so an accepted case shows that CodeRefusal does not judge the contents.
    std::string File(const std::string& relative, mode_t mode = 0644) const {
        std::ofstream(base_ / relative) << "not really code";
        chmod(At(relative).c_str(), mode);
        return At(relative);
    }
    // The target is stored as given. A relative one is resolved from the link's own folder, and it
    // need not exist yet.
    std::string Link(const std::string& relative, const std::string& target) const {
        fs::create_symlink(target, base_ / relative);
        return At(relative);
    }

  private:
    fs::path base_;
};

struct LayoutCase {
    const char* name;
    // Builds the layout and returns the path to check.
    std::function<std::string(const Layout&)> make;
    bool accepted;
};

TEST(SharedObjectTest, AcceptsOnlyFilesThatNobodyElseMayReplace) {
    // Each refused row is meant to differ from an accepted layout in its place, type, mode or
    // links, so a new rule in CodeRefusal needs a row of its own here.
    const std::vector<LayoutCase> cases = {
        {"a file in the folder", [](const Layout& l) { return l.File("trusted/a.so"); }, true},
        {"a file in a sub-folder",
         [](const Layout& l) {
             l.Folder("trusted/sub");
             return l.File("trusted/sub/a.so");
         },
         true},
        {"a relative path", [](const Layout& l) { return l.File("trusted/a.so"), "trusted/a.so"; },
         false},
        {"a file outside the folder", [](const Layout& l) { return l.File("outside/a.so"); },
         false},
        {"a path that climbs out with ..",
         [](const Layout& l) {
             l.File("outside/a.so");
             return l.Trusted() + "/../outside/a.so";
         },
         false},
        {"a missing file", [](const Layout& l) { return l.At("trusted/none.so"); }, false},
        {"a folder in place of the file", [](const Layout& l) { return l.Folder("trusted/d.so"); },
         false},
        {"a group-writable file", [](const Layout& l) { return l.File("trusted/a.so", 0664); },
         false},
        {"a world-writable file", [](const Layout& l) { return l.File("trusted/a.so", 0646); },
         false},
        {"a group-writable trusted folder",
         [](const Layout& l) {
             const std::string path = l.File("trusted/a.so");
             // The file itself keeps 0644; write access to its folder is enough to replace it, so
             // the folder's mode must count too.
             chmod(l.Trusted().c_str(), 0775);
             return path;
         },
         false},
        {"a group-writable sub-folder",
         [](const Layout& l) {
             l.Folder("trusted/sub", 0775);
             return l.File("trusted/sub/a.so");
         },
         false},
        {"a link to a good file inside",
         [](const Layout& l) {
             l.File("trusted/real.so");
             return l.Link("trusted/a.so", l.At("trusted/real.so"));
         },
         true},
        {"a relative link to a good file in a sub-folder",
         [](const Layout& l) {
             l.Folder("trusted/sub");
             l.File("trusted/sub/real.so");
             // Resolved from trusted/, where the link lies, giving trusted/sub/real.so.
             return l.Link("trusted/a.so", "sub/real.so");
         },
         true},
        {"a link out of the folder to a good file",
         [](const Layout& l) {
             l.File("outside/real.so");
             return l.Link("trusted/a.so", l.At("outside/real.so"));
         },
         false},
        {"a relative link out of the folder",
         [](const Layout& l) {
             l.File("outside/real.so");
             return l.Link("trusted/a.so", "../outside/real.so");
         },
         false},
        {"a link into a world-writable folder without the sticky bit",
         [](const Layout& l) {
             l.Folder("open", 0777);
             l.File("open/real.so");
             return l.Link("trusted/a.so", l.At("open/real.so"));
         },
         false},
        {"a link to a group-writable file inside",
         [](const Layout& l) {
             l.File("trusted/real.so", 0664);
             return l.Link("trusted/a.so", l.At("trusted/real.so"));
         },
         false},
        {"a linked sub-folder that lies outside",
         [](const Layout& l) {
             l.File("outside/a.so");
             // The path handed back looks as if it lay inside trusted/; only following the link in
             // its middle shows that the file is in outside/.
             l.Link("trusted/sub", l.At("outside"));
             return l.At("trusted/sub/a.so");
         },
         false},
        {"a linked sub-folder that lies inside",
         [](const Layout& l) {
             l.Folder("trusted/real");
             l.File("trusted/real/a.so");
             l.Link("trusted/sub", "real");
             return l.At("trusted/sub/a.so");
         },
         true},
        {"a loop of links",
         [](const Layout& l) {
             // b.so is made while a.so does not exist yet. Once both are there, neither ever leads
             // to a file, and the check has to end with a refusal.
             l.Link("trusted/b.so", "a.so");
             return l.Link("trusted/a.so", "b.so");
         },
         false},
    };
    for (const LayoutCase& c : cases) {
        // A new layout for each row, as rows reuse names such as trusted/a.so and create_symlink
        // fails on an existing name.
        const Layout layout;
        const std::string path = c.make(layout);
        // An empty string means accepted; otherwise it holds the reason, which the failure message
        // prints.
        const std::string refusal = CodeRefusal(path, layout.Trusted());
        EXPECT_EQ(refusal.empty(), c.accepted) << c.name << ": " << path << ": " << refusal;
    }
}

TEST(SharedObjectTest, TheTrustedFolderMayBeNamedThroughALinkOrWithASlash) {
    const Layout layout;
    layout.File("trusted/a.so");
    EXPECT_EQ(CodeRefusal(layout.At("trusted/a.so"), layout.Trusted() + "/"), "");
    layout.Link("named", layout.Trusted());
    // Both the file and the folder go through the link `named`, so the two must be resolved before
    // they are compared.
    EXPECT_EQ(CodeRefusal(layout.At("named/a.so"), layout.At("named")), "");
    EXPECT_NE(CodeRefusal(layout.At("trusted/a.so"), "trusted"), "");  // a relative folder
    EXPECT_NE(CodeRefusal(layout.Trusted(), layout.Trusted()), "");    // the folder itself
}

TEST(SharedObjectTest, AFileOfAnotherUserIsRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    const Layout layout;
    const std::string path = layout.File("trusted/a.so");
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    EXPECT_NE(CodeRefusal(path, layout.Trusted()), "");
    // The file goes back to root first, so that the second refusal can come only from the folder's
    // owner.
    ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
    ASSERT_EQ(chown(layout.Trusted().c_str(), 65534, 65534), 0);
    EXPECT_NE(CodeRefusal(path, layout.Trusted()), "");
}

// The probe module copied into a trusted folder.
std::string PlaceProbe(const Layout& layout, mode_t mode = 0644) {
    const std::string path = layout.At("trusted/probe.so");
    // Throws if the copy fails or the target exists, so a Layout can hold one probe. The chmod
    // after it replaces the mode carried over from the source.
    fs::copy_file(TAVO_SHARED_OBJECT_PROBE, path);
    chmod(path.c_str(), mode);
    return path;
}

bool StillMapped(const std::string& path) {
    // RTLD_NOLOAD loads nothing: it gives a handle only if the module is already in the process.
    // That handle counts as one more reference, so it must be closed or the check itself would
    // keep the module mapped.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return false;
    }
    dlclose(handle);
    return true;
}

TEST(SharedObjectTest, OpensAnAcceptedFileAndFindsItsSymbols) {
    // Declared before `object` and so destroyed after it: the folder is removed only once the
    // object is gone.
    const Layout layout;
    const std::string path = PlaceProbe(layout);
    std::string error;
    SharedObject object =
        SharedObject::Open(path, layout.Trusted(), SharedObject::Unload::Allowed, error);
    ASSERT_TRUE(object) << error;
    // The cast must match the probe's C signature, which takes nothing and returns an int.
    const auto probe = reinterpret_cast<int (*)()>(object.Symbol("tavo_probe"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe(), 42);
    EXPECT_EQ(object.Symbol("no_such_symbol"), nullptr);
    object.Close();
    EXPECT_FALSE(object);
    // The object held the only reference, so closing it unmaps the module; `probe` must not be
    // called after that.
    EXPECT_FALSE(StillMapped(path));
}

TEST(SharedObjectTest, CodeThatMayOutliveItsObjectStaysMapped) {
    const Layout layout;
    const std::string path = PlaceProbe(layout);
    std::string error;
    SharedObject object =
        SharedObject::Open(path, layout.Trusted(), SharedObject::Unload::Never, error);
    ASSERT_TRUE(object) << error;
    object.Close();
    // The module stays in the process after this test. Each Layout has its own folder name, so the
    // leftover does not answer for another test's path.
    EXPECT_TRUE(StillMapped(path));
}

TEST(SharedObjectTest, ARefusedFileIsNeverOpened) {
    const Layout layout;
    // The probe is a loadable module and only its group-write bit is wrong, so the refusal cannot
    // come from a failed load.
    const std::string path = PlaceProbe(layout, 0664);
    std::string error;
    const SharedObject object =
        SharedObject::Open(path, layout.Trusted(), SharedObject::Unload::Allowed, error);
    EXPECT_FALSE(object);
    EXPECT_NE(error.find("written by other users"), std::string::npos) << error;
    EXPECT_FALSE(StillMapped(path));
}

}  // namespace
}  // namespace tavo::platform
