#pragma once
// The plug-in's renderer library, loaded when the first module starts: by
// its full path in the plug-in's own folder, never through a search, and
// only when it may be loaded as code trusted for that folder
// (platform::CodeRefusal).
//
// Once loaded it stays mapped until the process ends (RTLD_NODELETE): a
// module's thread may still be inside it, and its windows leave posted
// events whose code lives in it.

#include <memory>
#include <mutex>
#include <string>

#include "platform/shared_object.h"
#include "render_session.h"

namespace tavo::vis_milkdrop {

class RendererLibrary {
  public:
    // `place`: the library's path relative to the folder this plug-in was
    // loaded from.
    explicit RendererLibrary(std::string place) : place_(std::move(place)) {}

    RendererLibrary(const RendererLibrary&) = delete;
    RendererLibrary& operator=(const RendererLibrary&) = delete;

    // A new session, loading the library on first use (and again after a
    // failed try); null, with the reason, when the library cannot be used.
    // Safe from any thread.
    std::unique_ptr<RenderSession> NewSession(const std::string& name, const std::string& folder,
                                              const std::string& file,
                                              const std::string& dataFolder, std::string& error);

  private:
    CreateRenderSessionFunction Entry(std::string& error);

    std::string place_;
    std::mutex mutex_;
    platform::SharedObject object_;
    CreateRenderSessionFunction create_ = nullptr;
};

}  // namespace tavo::vis_milkdrop
