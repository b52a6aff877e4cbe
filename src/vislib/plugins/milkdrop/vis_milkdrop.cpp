// MilkDrop: a visualization plug-in of MilkDrop presets rendered by libprojectM
// with OpenGL, one module per curated preset, each in an OpenGL window of its
// own at 60 frames per second.
//
// Init makes the OpenGL context on the host's thread and asks the
// user-interface thread for the window; Render draws into the window once it
// shows; Quit frees the OpenGL work and has the window removed. Without
// OpenGL 3.3 the module does not start and says why in a message box.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <memory>
#include <vector>

#include "gl_window.h"
#include "milkdrop_renderer.h"
#include "preset_list.h"
#include "winamp_vis.h"

namespace tavo::vis_milkdrop {
namespace {

struct Session {
    std::shared_ptr<WindowState> state = std::make_shared<WindowState>();
    // Made, used and deleted on the user-interface thread only, by Quit's
    // posted call; a window still open when the application object goes is
    // left to the process's end.
    std::shared_ptr<QPointer<GlWindow>> window = std::make_shared<QPointer<GlWindow>>();
    std::unique_ptr<MilkdropRenderer> renderer;
};

struct Plugin {
    std::vector<Preset> presets = AvailablePresets(TAVO_PROJECTM_DATA "/presets");
    std::vector<winampVisModule> modules;
    std::vector<std::unique_ptr<Session>> sessions;
};

Plugin& Instance();

template <typename Call>
void OnUserInterfaceThread(Call call) {
    QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
}

void ShowError(const QString& reason) {
    OnUserInterfaceThread([reason] {
        auto box = std::make_unique<QMessageBox>(
            QMessageBox::Critical, QStringLiteral("Ошибка!"),
            QStringLiteral("Визуализации MilkDrop нужен OpenGL 3.3. ") + reason);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box.release()->show();  // the box deletes itself when closed
    });
}

size_t IndexOf(const winampVisModule* module) {
    return size_t(module - Instance().modules.data());
}

int Init(winampVisModule* module) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return 1;
    const size_t index = IndexOf(module);
    const Preset& preset = Instance().presets[index];
    auto session = std::make_unique<Session>();
    session->renderer = std::make_unique<MilkdropRenderer>(preset, TAVO_PROJECTM_DATA);
    QString reason;
    if (!session->renderer->CreateContext(reason)) {
        ShowError(reason);
        return 1;
    }
    OnUserInterfaceThread(
        [state = session->state, window = session->window,
         title = QStringLiteral("MilkDrop: ") + QString::fromStdString(preset.name)] {
            *window = new GlWindow(state, MilkdropRenderer::Format(), title);
            (*window)->create();
            state->surface.store(window->data());
            (*window)->show();
        });
    Instance().sessions[index] = std::move(session);
    return 0;
}

int Render(winampVisModule* module) {
    Session& session = *Instance().sessions[IndexOf(module)];
    const WindowState& state = *session.state;
    if (state.closed.load())
        return 1;
    if (state.surface.load() == nullptr || !state.exposed.load())
        return 0;
    QString reason;
    if (!session.renderer->RenderFrame(state, *module, reason)) {
        ShowError(reason);
        return 1;
    }
    return 0;
}

void Quit(winampVisModule* module) {
    std::unique_ptr<Session> session = std::move(Instance().sessions[IndexOf(module)]);
    session->renderer->Release(session->state->surface.load());
    OnUserInterfaceThread([window = session->window] {
        if (*window)
            (*window)->deleteLater();
    });
}

Plugin& Instance() {
    static Plugin plugin = [] {
        Plugin made;
        for (Preset& preset : made.presets) {
            winampVisModule module{};
            module.description = preset.name.data();
            module.delayMs = 16;
            module.spectrumNch = 0;
            module.waveformNch = 2;
            module.Init = &Init;
            module.Render = &Render;
            module.Quit = &Quit;
            made.modules.push_back(module);
        }
        made.sessions.resize(made.presets.size());
        return made;
    }();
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
