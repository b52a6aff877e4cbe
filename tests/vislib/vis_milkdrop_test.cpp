// Our MilkDrop plug-in through the host. With OpenGL (Mesa's software
// renderer on the X server of TAVO_TEST_DISPLAY) it opens its window and
// renders frames that move with the music; without OpenGL it fails to start
// with a message and nothing else. Listing its modules leaves its renderer
// library (and libprojectM with it) unloaded until a module starts; a
// renderer library it cannot trust is never loaded.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "audio/create_audio_library.h"
#include "plugin_dir.h"
#include "support/audio_fixtures.h"
#include "vislib/vis_host.h"

namespace tavo::vislib {
namespace {

using testing::PluginDir;
using testing::WaitFor;

// Null until such a window is visible, so tests poll it through WaitFor.
QWindow* WindowTitled(const QString& title) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->title() == title && window->isVisible())
            return window;
    return nullptr;
}

QMessageBox* ShownBox() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Distinct colours in a picture: a rendered preset has many, a blank window
// one.
int Colours(const QImage& image) {
    // Looks at every fourth pixel both ways, one in 16: a 640x480 picture gives 160 * 120 = 19200
    // samples. A null image has no rows and gives 0.
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

// True when a file whose path holds `text` is mapped into this process.
bool Mapped(const std::string& text) {
    // Linux lists each mapped file here by path, including libraries loaded with dlopen. The match
    // is by substring, so the more of the path `text` holds, the surer the answer.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// The maps file shows paths with links resolved, so a path has to be resolved too before it is
// compared. canonical() throws when the path does not exist.
std::string Canonical(const std::string& path) {
    return std::filesystem::canonical(path).string();
}

// The slash ties the match to the start of a file name, and the open end lets a version suffix
// follow.
constexpr char kProjectM[] = "/libprojectM.so";

void StartModule(VisHost& host, const std::string& plugin, int module, VisParam& param) {
    VisExec exec;
    exec.PluginFile = plugin.c_str();
    exec.Module = module;
    host.ExecutePlugin(&exec, &param);
}

// Waits for the message box that a failed start shows, checks it and closes
// it; returns its text.
std::string CloseErrorBox() {
    // A missing box comes back as a text of its own, so the callers' searches fail readably
    // instead of using a null pointer. The text is copied before close(), after which the box is
    // not touched.
    QMessageBox* box = nullptr;
    if (!WaitFor([&] { return (box = ShownBox()) != nullptr; }))
        return "no message box";
    EXPECT_EQ(box->windowTitle(), "Ошибка!");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    const std::string text = box->text().toStdString();
    box->close();
    return text;
}

class MilkdropTest : public ::testing::Test {
  protected:
    void SetUp() override {
        audio_ = audio::CreateAudioLibrary();
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so tests can rely on
        // audio_ being started.
        ASSERT_TRUE(audio_->Init(0, 44100, 0, nullptr));
        ASSERT_TRUE(audio_->Start());
        plugin_ = dir_.Add(TAVO_MILKDROP_PLUGIN, "vis_milkdrop.so");
        // The renderer goes to its place relative to the plug-in folder, a separate file from the
        // plug-in itself.
        renderer_ = dir_.Add(TAVO_MILKDROP_RENDERER, TAVO_MILKDROP_RENDERER_PLACE);
        host_ = std::make_unique<VisHost>(*audio_, dir_.Path());
    }
    void TearDown() override {
        // The host was built on *audio_, so it has to go first.
        host_.reset();
        audio_.reset();
    }
    void Start(int module) { StartModule(*host_, plugin_, module, param_); }

    PluginDir dir_;
    std::unique_ptr<audio::AudioLibrary> audio_;
    std::string plugin_;
    std::string renderer_;
    std::unique_ptr<VisHost> host_;
    VisParam param_;
};

// Plays a stream, lets the module draw it, and judges the result from screenshots alone: first
// that there is a picture, then that it changes. Closing the window must then end the module and
// destroy the window.
TEST_F(MilkdropTest, WithOpenGLRendersMovingFramesInItsWindowAndClosesCleanly) {
    const int presets = host_->GetModulePresetCount(&param_, plugin_);
    ASSERT_GE(presets, 20);
    for (int i = 0; i < presets; ++i)
        EXPECT_FALSE(host_->GetModulePresetName(&param_, i, plugin_).empty()) << i;
    const std::string music = tavo::testing::MakeChirp("vis_milkdrop_chirp.ogg", 6.0, "-ac 2");
    ASSERT_FALSE(music.empty());
    const audio::HSTREAM stream = audio_->StreamCreateFile(false, music, 0, 0, 0);
    ASSERT_TRUE(audio_->ChannelPlay(stream, false));

    Start(0);
    ASSERT_NE(param_.Handle, 0u);
    host_->RenderChannel(&param_, stream);
    // The window is found by its title, which is expected to name preset 0 after the start.
    const QString title =
        "MilkDrop: " + QString::fromStdString(host_->GetModulePresetName(&param_, 0, plugin_));
    QWindow* window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (window = WindowTitled(title)) != nullptr; }, 10));
    QScreen* screen = window->screen();
    auto shot = [&] { return screen->grabWindow(window->winId()).toImage(); };
    QImage first;
    // The assignment keeps the picture that passed the threshold, so the next wait compares later
    // shots with a real frame and not with the blank window.
    ASSERT_TRUE(WaitFor([&] { return Colours(first = shot()) > 16; }, 20));
    ASSERT_TRUE(WaitFor([&] { return shot() != first; }, 10));
    EXPECT_FALSE(host_->IsFree(&param_));
    EXPECT_EQ(ShownBox(), nullptr);

    // QPointer turns null when the window object is destroyed, which tells deletion from mere
    // hiding. `window` itself would dangle by then.
    const QPointer<QWindow> open = window;
    window->close();
    ASSERT_TRUE(WaitFor([&] { return host_->IsFree(&param_); }));
    ASSERT_TRUE(WaitFor([&] { return open.isNull(); }));
    host_->Free(&param_);
}

// Runs first in its process: nothing before it loads libprojectM.
TEST_F(MilkdropTest, WithoutOpenGLListsItsModulesUnrenderedAndLoadsTheRendererOnStart) {
    // Mappings belong to the whole process, so a library loaded earlier would make the checks
    // below meaningless.
    ASSERT_FALSE(Mapped(kProjectM)) << "the test process loaded projectM before the plug-in";
    const int presets = host_->GetModulePresetCount(&param_, plugin_);
    ASSERT_GE(presets, 20);
    for (int i = 0; i < presets; ++i)
        EXPECT_FALSE(host_->GetModulePresetName(&param_, i, plugin_).empty()) << i;
    // Listing has to load the plug-in to ask it, but the renderer copy in this test's folder stays
    // out.
    EXPECT_TRUE(Mapped(Canonical(plugin_)));
    EXPECT_FALSE(Mapped(Canonical(renderer_)));
    EXPECT_FALSE(Mapped(kProjectM));

    Start(1);
    ASSERT_NE(param_.Handle, 0u);
    // The start is accepted with a handle, and the failure shows only afterwards, when the module
    // becomes free and a box appears.
    ASSERT_TRUE(WaitFor([&] { return host_->IsFree(&param_); }));
    EXPECT_NE(CloseErrorBox().find("OpenGL"), std::string::npos);
    // The renderer has to be loaded before OpenGL can be found missing, and it is still mapped
    // after the failure.
    EXPECT_TRUE(Mapped(Canonical(renderer_)));
    EXPECT_TRUE(Mapped(kProjectM));
}

// A start without a renderer library it may load fails with a message and
// loads nothing.
TEST_F(MilkdropTest, WithoutOpenGLRefusesARendererLibraryItCannotTrust) {
    namespace fs = std::filesystem;
    // `make` prepares the renderer inside a fresh folder; `place` is its path relative to the
    // plug-in folder. The first case leaves it out altogether.
    struct Case {
        const char* name;
        std::function<void(const PluginDir&, const std::string& place)> make;
    };
    const Case cases[] = {
        {"missing", [](const PluginDir&, const std::string&) {}},
        {"writable by everyone",
         [](const PluginDir& dir, const std::string& place) {
             // Add sets fixed permissions, so the wider ones have to come after it.
             chmod(dir.Add(TAVO_MILKDROP_RENDERER, place).c_str(), 0777);
         }},
        {"in a folder writable by everyone",
         [](const PluginDir& dir, const std::string& place) {
             // The file keeps the permissions Add gave it, so only the folder's can cause the
             // refusal.
             const std::string path = dir.Add(TAVO_MILKDROP_RENDERER, place);
             chmod(fs::path(path).parent_path().c_str(), 0777);
         }},
        {"a link to a file elsewhere",
         [](const PluginDir& dir, const std::string& place) {
             // Add is not used here, so the parent folder has to be made first for the link to
             // have somewhere to go.
             fs::create_directories(fs::path(dir.Path() + place).parent_path());
             fs::create_symlink(TAVO_MILKDROP_RENDERER, dir.Path() + place);
         }},
        {"in a linked folder out of the plug-in folder",
         [](const PluginDir& dir, const std::string& place) {
             const fs::path folder = fs::path(dir.Path() + place).parent_path();
             // From the plug-in folder, "../elsewhere/" is AppDir() + "elsewhere". The renderer
             // there is a regular file with normal permissions; only the folder on the way to it
             // is a link. The link's name must still be free, or creating it throws.
             dir.Add(TAVO_MILKDROP_RENDERER, "../elsewhere/" + fs::path(place).filename().string());
             fs::create_directory_symlink(dir.AppDir() + "elsewhere", folder);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and host, so nothing carries over; only the fixture's
        // audio library is shared.
        PluginDir dir;
        const std::string plugin = dir.Add(TAVO_MILKDROP_PLUGIN, "vis_milkdrop.so");
        c.make(dir, TAVO_MILKDROP_RENDERER_PLACE);
        VisHost host(*audio_, dir.Path());
        VisParam param;
        StartModule(host, plugin, 2, param);
        ASSERT_NE(param.Handle, 0u);
        ASSERT_TRUE(WaitFor([&] { return host.IsFree(&param); }));
        const std::string text = CloseErrorBox();
        EXPECT_NE(text.find("библиотека отрисовки"), std::string::npos) << text;
        // A loaded renderer could show up under three paths: its plain place, the linked folder's
        // target, or the built file behind the link. The first is put together from the resolved
        // folder, because canonical() would throw in the "missing" case.
        EXPECT_FALSE(Mapped(Canonical(dir.Path()) + "/" + TAVO_MILKDROP_RENDERER_PLACE));
        EXPECT_FALSE(Mapped(Canonical(dir.AppDir()) + "/elsewhere/"));
        EXPECT_FALSE(Mapped(Canonical(TAVO_MILKDROP_RENDERER)));
        host.Free(&param);
    }
}

TEST_F(MilkdropTest, WithoutOpenGLFailsToStartWithAMessage) {
    ASSERT_GE(host_->GetModulePresetCount(&param_, plugin_), 20);
    Start(3);
    ASSERT_NE(param_.Handle, 0u);
    ASSERT_TRUE(WaitFor([&] { return host_->IsFree(&param_); }));
    QMessageBox* box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = ShownBox()) != nullptr; }));
    EXPECT_EQ(box->windowTitle(), "Ошибка!");
    EXPECT_TRUE(box->text().contains("OpenGL")) << box->text().toStdString();
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    box->close();
    // A failed start must not leave a visible plug-in window behind the message.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        EXPECT_FALSE(window->title().startsWith("MilkDrop") && window->isVisible());
}

}  // namespace
}  // namespace tavo::vislib

// With TAVO_TEST_DISPLAY the test runs on that X server; without, on the
// offscreen platform, which offers no OpenGL here.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // An empty display counts as none. TAVO_MILKDROP_WITHOUT_GL forces the offscreen run whatever
    // its value, even when a display is given.
    const char* display = std::getenv("TAVO_TEST_DISPLAY");
    const bool withDisplay = display != nullptr && *display != '\0' &&
                             std::getenv("TAVO_MILKDROP_WITHOUT_GL") == nullptr;
    if (withDisplay) {
        // Qt reads these variables when QApplication is constructed, so they have to be set before
        // it. The filter is assigned after InitGoogleTest and so replaces one given on the command
        // line. "*WithOpenGL*" does not match the "WithoutOpenGL" names, so each run takes just
        // its own tests.
        setenv("DISPLAY", display, 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        ::testing::GTEST_FLAG(filter) = "*WithOpenGL*";
    } else {
        unsetenv("DISPLAY");
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::testing::GTEST_FLAG(filter) = "*WithoutOpenGL*";
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
