#pragma once
// The visualization host: finds classic Winamp visualization plug-ins in the
// player's plug-in folder, lists their modules as presets, starts one module
// at a time on its own thread and feeds it with a channel of the audio
// library.
//
// Plug-ins are loaded only by a full path inside the folder given at
// construction, never through a search path; a path elsewhere is refused.
//
// THREADS. Every operation is called from the player's thread and returns
// promptly: none waits for a module longer than Free's short grace, so a
// module that hangs cannot freeze the player's windows.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "audio/audio_library.h"
#include "vislib/plugin_folder.h"
#include "vislib/plugin_library.h"
#include "vislib/running_module.h"
#include "vislib/vis_api.h"

namespace tavo::vislib {

class VisHost {
  public:
    // How long Free waits for a module to end before leaving it behind.
    static constexpr std::chrono::milliseconds kReleaseGrace{250};

    // `pluginFolders`: the only folders plug-ins are loaded from (the
    // player's own, then the user's own). The audio library must outlive
    // the host.
    VisHost(audio::AudioLibrary& audio, const std::vector<std::string>& pluginFolders);
    VisHost(audio::AudioLibrary& audio, std::string pluginFolder)
        : VisHost(audio, std::vector<std::string>{std::move(pluginFolder)}) {}
    ~VisHost();

    VisHost(const VisHost&) = delete;
    VisHost& operator=(const VisHost&) = delete;

    // True for KIND_WINAMP; the window handles are not used on this system.
    bool Init(int kind, void* applicationWindow, void* visWindow);
    // Stops every module and forgets every handle.
    void Quit(VisParam* param);
    // Drops the song information handed to the running module.
    void WINAMP_RemoveCallback();

    // The plug-ins of `folder` (which must be one of the host's own), joined by
    // `delimiter`: full paths with FIND_FULL_PATHS, file names otherwise.
    std::string FindPlugins(int kind, const std::string& folder, int flags, char delimiter);
    // Loads the plug-in; 0 when it is not one or lies outside the folder. The
    // handle stays the same until it is freed.
    DWORD GetPluginHandle(int kind, const std::string& path);
    int GetModulePresetCount(VisParam* param, const std::string& path);
    std::string GetModulePresetName(VisParam* param, int index, const std::string& path);

    // Starts module exec->Module of exec->PluginFile. On success param gets
    // the handle of the started module, the number of the start and the
    // module index; on failure its handle is 0. A module that is still running
    // (also one left behind hanging) is not started a second time.
    void ExecutePlugin(const VisExec* exec, VisParam* param);
    void SetPlayState(VisParam* param, int state, int value, int reserved);
    // The channel the started module is fed from.
    void RenderChannel(VisParam* param, audio::DWORD channel);
    void SetInfo(VisParam* param, const VisInfo* info);
    // Releases what param's handle names: asks a started module to end and
    // waits for it at most kReleaseGrace; a loaded plug-in is let go.
    void Free(VisParam* param);
    // True when param's handle names nothing that still runs.
    bool IsFree(VisParam* param);
    // True when param's handle names a started module that has not ended.
    bool IsStarted(const VisParam* param) const;

    // For measurements: processor time of the started module's thread.
    double ModuleCpuSeconds(const VisParam* param) const;

  private:
    using Entry = std::variant<std::shared_ptr<PluginLibrary>, std::unique_ptr<RunningModule>>;

    std::shared_ptr<PluginLibrary> Load(const std::string& path);
    RunningModule* Running(const VisParam* param) const;
    bool ModuleBusy(const winampVisModule* module) const;
    void DropEndedModules();
    // Asks a module to end; keeps it among the releasing until it has.
    void Release(DWORD handle, std::unique_ptr<RunningModule> running);

    audio::AudioLibrary& audio_;
    // The folder of the host's own that `path` lies in, or null.
    const PluginFolder* FolderOf(const std::string& path) const;

    std::vector<PluginFolder> folders_;
    std::map<std::string, std::shared_ptr<PluginLibrary>> loaded_;
    std::map<DWORD, Entry> handles_;
    DWORD nextHandle_ = 1;
    DWORD starts_ = 0;
    // Modules released but not yet ended (a hang, or one still quitting).
    std::map<DWORD, std::unique_ptr<RunningModule>> releasing_;
};

}  // namespace tavo::vislib
