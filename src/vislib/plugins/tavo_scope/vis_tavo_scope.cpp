// Tavo Scope: a small visualization plug-in drawn with Qt, each module in a
// window of its own. Modules: spectrum bars and an oscilloscope.
//
// Render runs on the host's thread: it paints into an image there and hands
// it to the window without waiting for the user-interface thread. The window
// is made, repainted and removed on the user-interface thread through posted
// calls.

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QThread>
#include <memory>
#include <variant>

#include "frame_exchange.h"
#include "frame_window.h"
#include "scope_painters.h"
#include "winamp_vis.h"

namespace tavo::vis_scope {
namespace {

// What one started module holds from Init to Quit.
struct Session {
    std::shared_ptr<FrameExchange> frames = std::make_shared<FrameExchange>();
    // Made, used and deleted on the user-interface thread only, by Quit's
    // posted call; a window still open when the application object goes is
    // left to the process's end.
    std::shared_ptr<QPointer<FrameWindow>> window = std::make_shared<QPointer<FrameWindow>>();
    QImage back;
    std::variant<BarsPainter, ScopePainter> painter;
};

std::unique_ptr<Session> sessions[2];

int IndexOf(const winampVisModule* module);

template <typename Call>
void OnUserInterfaceThread(Call call) {
    QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
}

int Init(winampVisModule* module) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return 1;
    const int index = IndexOf(module);
    auto session = std::make_unique<Session>();
    if (index == 1)
        session->painter = ScopePainter{};
    OnUserInterfaceThread([frames = session->frames, window = session->window,
                           title = QString::fromUtf8(module->description)] {
        *window = new FrameWindow(frames, QStringLiteral("Tavo Scope: ") + title);
        (*window)->show();
    });
    sessions[index] = std::move(session);
    return 0;
}

int Render(winampVisModule* module) {
    Session& session = *sessions[IndexOf(module)];
    if (session.frames->Closed())
        return 1;
    const QSize size = session.frames->Size();
    if (size.isEmpty())
        return 0;
    if (session.back.size() != size)
        session.back = QImage(size, QImage::Format_RGB32);
    std::visit([&](auto& painter) { painter.Paint(*module, session.back); }, session.painter);
    if (session.frames->Publish(session.back)) {
        OnUserInterfaceThread([window = session.window] {
            if (*window)
                (*window)->update();
        });
    }
    return 0;
}

void Quit(winampVisModule* module) {
    std::unique_ptr<Session> session = std::move(sessions[IndexOf(module)]);
    OnUserInterfaceThread([window = session->window] {
        if (*window)
            (*window)->deleteLater();
    });
}

char bars[] = "Полосы спектра";
char scope[] = "Осциллограф";

winampVisModule modules[2] = {
    {bars, nullptr, nullptr, 0, 0, 0, 33, 2, 0, {}, {}, nullptr, &Init, &Render, &Quit, nullptr},
    {scope, nullptr, nullptr, 0, 0, 0, 33, 0, 2, {}, {}, nullptr, &Init, &Render, &Quit, nullptr},
};

int IndexOf(const winampVisModule* module) {
    return module == &modules[1] ? 1 : 0;
}

winampVisModule* GetModule(int i) {
    return i >= 0 && i < 2 ? &modules[i] : nullptr;
}

char description[] = "Tavo Scope";
winampVisHeader header = {VIS_HDRVER, description, &GetModule};

}  // namespace
}  // namespace tavo::vis_scope

extern "C" __attribute__((visibility("default"))) winampVisHeader* winampVisGetHeader() {
    return &tavo::vis_scope::header;
}
