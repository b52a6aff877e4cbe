#pragma once
// The plug-in's OpenGL window. It is made, shown and removed on the
// user-interface thread; the module's thread renders into it with a context
// of its own. Closing it only hides it and tells the module to end, so the
// surface stays valid until the module's Quit has let go of it.

#include <QWindow>
#include <atomic>
#include <memory>

namespace tavo::vis_milkdrop {

// What the window and the module's thread share.
struct WindowState {
    std::atomic<bool> exposed{false};
    std::atomic<bool> closed{false};
    std::atomic<int> width{0};   // device pixels
    std::atomic<int> height{0};  // device pixels
    // The window once its native surface exists; the module renders into it.
    std::atomic<QWindow*> surface{nullptr};
};

class GlWindow : public QWindow {
  public:
    GlWindow(std::shared_ptr<WindowState> state, const QSurfaceFormat& format,
             const QString& title);

  protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void NoteSize();

    std::shared_ptr<WindowState> state_;
};

}  // namespace tavo::vis_milkdrop
