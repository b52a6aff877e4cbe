#pragma once
// What the plug-in and its renderer library share. The plug-in itself links
// nothing of OpenGL or projectM, so that listing its modules stays cheap; the
// renderer library, in a folder beside it, is loaded when a
// module starts and makes one RenderSession per started module.

#include <QString>

#include "winamp_vis.h"

namespace tavo::vis_milkdrop {

// One started module's window and drawing; used on the module's thread only.
class RenderSession {
  public:
    enum class Frame { kGoOn, kClosed, kFailed };

    virtual ~RenderSession() = default;

    // From Init: makes the OpenGL context and has the window made on the
    // user-interface thread. False, with the reason, when the system offers
    // no OpenGL 3.3.
    virtual bool Start(QString& reason) = 0;
    // From Render: draws a frame once the window shows; kFailed with the
    // reason when drawing is impossible.
    virtual Frame Render(const winampVisModule& module, QString& reason) = 0;
    // From Quit: frees the OpenGL work and has the window removed.
    virtual void Stop() = 0;
};

// The renderer library's entry point: a new session, owned by the caller,
// for the preset `file` in `folder` shown as `name`, with projectM's data in
// `dataFolder`. The name carries the version of this interface.
using CreateRenderSessionFunction = RenderSession* (*)(const char* name, const char* folder,
                                                       const char* file, const char* dataFolder);
inline constexpr char kCreateRenderSession[] = "tavoMilkdropCreateRenderSession1";

}  // namespace tavo::vis_milkdrop
