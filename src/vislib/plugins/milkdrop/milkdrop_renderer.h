#pragma once
// Renders one MilkDrop preset with libprojectM into a window, on the module's
// thread: its OpenGL context is made and used there only.

#include <QString>
#include <array>
#include <memory>
#include <string>

#include "gl_window.h"
#include "preset_list.h"
#include "winamp_vis.h"

class QOpenGLContext;
class projectM;

namespace tavo::vis_milkdrop {

class MilkdropRenderer {
  public:
    explicit MilkdropRenderer(Preset preset, std::string dataFolder);
    ~MilkdropRenderer();

    MilkdropRenderer(const MilkdropRenderer&) = delete;
    MilkdropRenderer& operator=(const MilkdropRenderer&) = delete;

    static QSurfaceFormat Format();

    // Makes the OpenGL 3.3 context; false, with the reason, when the system
    // has none.
    bool CreateContext(QString& reason);
    // Draws one frame of the module's data into the state's surface and
    // shows it. False, with the reason, when drawing is impossible.
    bool RenderFrame(const WindowState& state, const winampVisModule& module, QString& reason);
    // Frees what the renderer made in OpenGL while its surface still exists.
    void Release(QWindow* surface);

  private:
    bool StartProjectM(int width, int height, QString& reason);
    void FollowSong(const winampVisModule& module);

    Preset preset_;
    std::string dataFolder_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<projectM> projectM_;
    unsigned presetIndex_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string title_;
    std::array<float, 2 * VIS_SAMPLES> pcm_{};
};

}  // namespace tavo::vis_milkdrop
