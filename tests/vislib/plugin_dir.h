#pragma once
// A fresh WinampPlugins folder per test, holding copies of the built test
// plug-ins (each copy loads as a plug-in of its own, with its own log).

#include <QTemporaryDir>
#include <functional>
#include <string>

#include "recording_plugin_log.h"
#include "support/qt_test_app.h"

namespace tavo::vislib::testing {

class PluginDir {
  public:
    PluginDir();

    // The player's folder, with a trailing "/"; the plug-ins are in
    // AppDir() + "WinampPlugins/".
    std::string AppDir() const;
    std::string Path() const;

    // Copies a built file in as `name` (which may name a subfolder too);
    // returns the full path.
    std::string Add(const std::string& builtFile, const std::string& name) const;
    std::string AddAlpha(const std::string& name = "vis_alpha.so") const;  // 2 modules
    std::string AddBeta(const std::string& name = "vis_beta.so") const;    // 3 modules
    std::string Write(const std::string& name, const std::string& bytes) const;

  private:
    QTemporaryDir dir_;
};

// The log of a plug-in the host has loaded from `path`.
RecordingLog& LogOf(const std::string& path);

using tavo::testing::WaitFor;

}  // namespace tavo::vislib::testing
