// MilkDrop: a visualization plug-in of MilkDrop presets rendered by libprojectM
// with OpenGL, one module per curated preset, each in an OpenGL window of its
// own at 60 frames per second.
//
// Listing the modules reads only the preset folder: the renderer library,
// which links libprojectM and OpenGL, is loaded when a module starts. Init
// makes the session's OpenGL context on the host's thread and asks the
// user-interface thread for the window; Render draws into the window once it
// shows; Quit frees the OpenGL work and has the window removed. Without the
// renderer library or OpenGL 3.3 the module does not start and says why in a
// message box.

#include <QApplication>
#include <QMessageBox>
#include <memory>
#include <vector>

#include "preset_list.h"
#include "render_session.h"
#include "renderer_library.h"
#include "winamp_vis.h"

namespace tavo::vis_milkdrop {
namespace {

struct Plugin {
    Plugin();

    std::vector<Preset> presets = AvailablePresets(TAVO_PROJECTM_DATA "/presets");
    std::vector<winampVisModule> modules;
    RendererLibrary renderer{TAVO_MILKDROP_RENDERER};
    std::vector<std::unique_ptr<RenderSession>> sessions;
};

Plugin& Instance();

void ShowError(const QString& text) {
    QMetaObject::invokeMethod(
        qApp,
        [text] {
            auto box = std::make_unique<QMessageBox>(QMessageBox::Critical,
                                                     QStringLiteral("Ошибка!"), text);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box.release()->show();  // the box deletes itself when closed
        },
        Qt::QueuedConnection);
}

void ShowOpenGLError(const QString& reason) {
    ShowError(QStringLiteral("Визуализации MilkDrop нужен OpenGL 3.3. ") + reason);
}

size_t IndexOf(const winampVisModule* module) {
    return size_t(module - Instance().modules.data());
}

int Init(winampVisModule* module) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return 1;
    Plugin& plugin = Instance();
    const size_t index = IndexOf(module);
    const Preset& preset = plugin.presets[index];
    std::string error;
    std::unique_ptr<RenderSession> session = plugin.renderer.NewSession(
        preset.name, preset.folder, preset.file, TAVO_PROJECTM_DATA, error);
    if (session == nullptr) {
        ShowError(QStringLiteral("Визуализации MilkDrop нужна её библиотека отрисовки: ") +
                  QString::fromStdString(error));
        return 1;
    }
    QString reason;
    if (!session->Start(reason)) {
        ShowOpenGLError(reason);
        return 1;
    }
    plugin.sessions[index] = std::move(session);
    return 0;
}

int Render(winampVisModule* module) {
    RenderSession& session = *Instance().sessions[IndexOf(module)];
    QString reason;
    switch (session.Render(*module, reason)) {
        case RenderSession::Frame::kGoOn:
            return 0;
        case RenderSession::Frame::kClosed:
            return 1;
        case RenderSession::Frame::kFailed:
            ShowOpenGLError(reason);
            return 1;
    }
    return 1;
}

void Quit(winampVisModule* module) {
    const std::unique_ptr<RenderSession> session = std::move(Instance().sessions[IndexOf(module)]);
    session->Stop();
}

Plugin::Plugin() {
    modules.reserve(presets.size());
    for (Preset& preset : presets) {
        winampVisModule module{};
        module.description = preset.name.data();
        module.delayMs = 16;
        module.spectrumNch = 0;
        module.waveformNch = 2;
        module.Init = &Init;
        module.Render = &Render;
        module.Quit = &Quit;
        modules.push_back(module);
    }
    sessions.resize(presets.size());
}

Plugin& Instance() {
    static Plugin plugin;
    return plugin;
}

winampVisModule* GetModule(int i) {
    Plugin& plugin = Instance();
    return i >= 0 && size_t(i) < plugin.modules.size() ? &plugin.modules[size_t(i)] : nullptr;
}

char description[] = "MilkDrop (projectM)";
winampVisHeader header = {VIS_HDRVER, description, &GetModule};

}  // namespace
}  // namespace tavo::vis_milkdrop

extern "C" __attribute__((visibility("default"))) winampVisHeader* winampVisGetHeader() {
    return &tavo::vis_milkdrop::header;
}
