// The renderer library's side of a started module: its window on the
// user-interface thread and its libprojectM renderer on the module's thread.

#include <QCoreApplication>
#include <QPointer>
#include <memory>

#include "gl_window.h"
#include "milkdrop_renderer.h"
#include "render_session.h"

namespace tavo::vis_milkdrop {
namespace {

template <typename Call>
void OnUserInterfaceThread(Call call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

class MilkdropSession final : public RenderSession {
  public:
    MilkdropSession(Preset preset, std::string dataFolder)
        : title_(QStringLiteral("MilkDrop: ") + QString::fromStdString(preset.name)),
          renderer_(std::move(preset), std::move(dataFolder)) {}

    bool Start(QString& reason) override {
        if (!renderer_.CreateContext(reason))
            return false;
        OnUserInterfaceThread([state = state_, window = window_, title = title_] {
            *window = new GlWindow(state, MilkdropRenderer::Format(), title);
            (*window)->create();
            state->surface.store(window->data());
            (*window)->show();
        });
        return true;
    }

    Frame Render(const winampVisModule& module, QString& reason) override {
        if (state_->closed.load())
            return Frame::kClosed;
        if (state_->surface.load() == nullptr || !state_->exposed.load())
            return Frame::kGoOn;
        return renderer_.RenderFrame(*state_, module, reason) ? Frame::kGoOn : Frame::kFailed;
    }

    void Stop() override {
        renderer_.Release(state_->surface.load());
        OnUserInterfaceThread([window = window_] {
            if (*window)
                (*window)->deleteLater();
        });
    }

  private:
    QString title_;
    std::shared_ptr<WindowState> state_ = std::make_shared<WindowState>();
    // Made, used and deleted on the user-interface thread only, by Stop's
    // posted call; a window still open when the application object goes is
    // left to the process's end.
    std::shared_ptr<QPointer<GlWindow>> window_ = std::make_shared<QPointer<GlWindow>>();
    MilkdropRenderer renderer_;
};

}  // namespace
}  // namespace tavo::vis_milkdrop

// The caller owns the session and deletes it through its virtual destructor;
// null when it cannot be made.
extern "C" __attribute__((visibility("default"))) tavo::vis_milkdrop::RenderSession*
tavoMilkdropCreateRenderSession1(const char* name, const char* folder, const char* file,
                                 const char* dataFolder) {
    using tavo::vis_milkdrop::MilkdropSession;
    try {
        return std::make_unique<MilkdropSession>(tavo::vis_milkdrop::Preset{name, folder, file},
                                                 dataFolder)
            .release();
    } catch (...) {
        return nullptr;
    }
}
