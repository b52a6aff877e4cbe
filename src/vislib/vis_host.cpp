/*
 * Turns the player's calls, which name their target by handle, into actions on plug-in libraries
 * and running modules. Load opens a library from one of the known folders and caches it by path;
 * ExecutePlugin starts a module under a new handle, and later calls find it through Running. Free
 * and Quit move a module from handles_ to releasing_, where it stays until its thread has ended,
 * so a slow module does not block the player. No lock guards these tables, so calls must not
 * overlap.
 */
#include "vislib/vis_host.h"

#include <algorithm>
#include <cstring>

namespace tavo::vislib {

VisHost::VisHost(audio::AudioLibrary& audio, const std::vector<std::string>& pluginFolders)
    : audio_(audio), folders_(pluginFolders.begin(), pluginFolders.end()) {}

// Null means that the path lies in none of the plug-in folders; Load then refuses it.
const PluginFolder* VisHost::FolderOf(const std::string& path) const {
    for (const PluginFolder& folder : folders_)
        if (folder.Holds(path))
            return &folder;
    return nullptr;
}

VisHost::~VisHost() {
    // Every module is asked first, so that they all end in one wait.
    for (auto& [handle, entry] : handles_)
        if (auto* running = std::get_if<std::unique_ptr<RunningModule>>(&entry))
            (*running)->RequestStop();
    for (auto& [handle, module] : releasing_)
        module->RequestStop();
}

bool VisHost::Init(int kind, void*, void*) {
    return kind == KIND_WINAMP;
}

void VisHost::Quit(VisParam* param) {
    for (auto& [handle, entry] : handles_)
        if (auto* running = std::get_if<std::unique_ptr<RunningModule>>(&entry))
            Release(handle, std::move(*running));
    // The moved-out entries now hold null pointers, which ModuleBusy would dereference, so the
    // table is emptied before anything else reads it.
    handles_.clear();
    DropEndedModules();
    if (param != nullptr)
        *param = VisParam{};
}

void VisHost::WINAMP_RemoveCallback() {
    for (auto& [handle, entry] : handles_)
        if (auto* running = std::get_if<std::unique_ptr<RunningModule>>(&entry))
            (*running)->ClearSongInfo();
}

std::string VisHost::FindPlugins(int kind, const std::string& folder, int flags, char delimiter) {
    // Going through PluginFolder gives both sides of the comparison the same form of path.
    const std::string asked = PluginFolder(folder).Path();
    const auto own = std::find_if(folders_.begin(), folders_.end(),
                                  [&](const PluginFolder& f) { return f.Path() == asked; });
    if (kind != KIND_WINAMP || own == folders_.end())
        return {};
    std::string joined;
    for (const std::string& path : own->List(delimiter)) {
        if (!joined.empty())
            joined += delimiter;
        joined += (flags & FIND_FULL_PATHS) ? path : path.substr(own->Path().size());
    }
    return joined;
}

std::shared_ptr<PluginLibrary> VisHost::Load(const std::string& path) {
    const PluginFolder* folder = FolderOf(path);
    if (folder == nullptr)
        return nullptr;
    auto found = loaded_.find(path);
    if (found != loaded_.end())
        return found->second;
    // Only a successful open is cached; after a failure the next call for this path tries again.
    std::shared_ptr<PluginLibrary> library = PluginLibrary::Open(path, folder->Path());
    if (library)
        loaded_.emplace(path, library);
    return library;
}

DWORD VisHost::GetPluginHandle(int kind, const std::string& path) {
    if (kind != KIND_WINAMP)
        return 0;
    std::shared_ptr<PluginLibrary> library = Load(path);
    if (!library)
        return 0;
    // A plug-in asked for again keeps the handle it has.
    for (const auto& [handle, entry] : handles_) {
        const auto* held = std::get_if<std::shared_ptr<PluginLibrary>>(&entry);
        if (held != nullptr && *held == library)
            return handle;
    }
    // Libraries and modules draw from one counter, so a number stands for one entry whatever its
    // kind.
    const DWORD handle = nextHandle_++;
    handles_.emplace(handle, std::move(library));
    return handle;
}

int VisHost::GetModulePresetCount(VisParam*, const std::string& path) {
    std::shared_ptr<PluginLibrary> library = Load(path);
    return library ? library->ModuleCount() : 0;
}

std::string VisHost::GetModulePresetName(VisParam*, int index, const std::string& path) {
    std::shared_ptr<PluginLibrary> library = Load(path);
    return library ? library->ModuleName(index) : std::string();
}

// Compares record addresses, since two starts of one module would share its record. A module in
// releasing_ still counts until its thread has left it; one that has ended does not, even if its
// handle was never freed.
bool VisHost::ModuleBusy(const winampVisModule* module) const {
    auto drives = [&](const RunningModule& running) {
        return running.Module() == module && !running.Ended();
    };
    for (const auto& [handle, entry] : handles_)
        if (auto* running = std::get_if<std::unique_ptr<RunningModule>>(&entry))
            if (drives(**running))
                return true;
    return std::any_of(releasing_.begin(), releasing_.end(),
                       [&](const auto& item) { return drives(*item.second); });
}

void VisHost::DropEndedModules() {
    // Erasing runs the RunningModule destructor, which waits for a module that has not ended, so
    // only ended ones are taken.
    std::erase_if(releasing_, [](const auto& item) { return item.second->Ended(); });
}

void VisHost::Release(DWORD handle, std::unique_ptr<RunningModule> running) {
    running->RequestStop();
    // Stored under its old handle, so that IsFree can still answer for it.
    releasing_.emplace(handle, std::move(running));
}

void VisHost::ExecutePlugin(const VisExec* exec, VisParam* param) {
    if (param == nullptr)
        return;
    // Cleared first, so each early return below leaves 0, the sign that nothing was started.
    param->Handle = 0;
    if (exec == nullptr || exec->PluginFile == nullptr)
        return;
    DropEndedModules();
    std::shared_ptr<PluginLibrary> library = Load(exec->PluginFile);
    if (!library || library->Module(exec->Module) == nullptr ||
        ModuleBusy(library->Module(exec->Module)))
        return;
    const DWORD handle = nextHandle_++;
    handles_.emplace(handle, std::make_unique<RunningModule>(library, exec->Module, audio_));
    param->Handle = handle;
    param->Window = ++starts_;
    param->Module = DWORD(exec->Module);
}

// Gives null for an unknown handle and for a library's handle, so callers need one check. Modules
// in releasing_ are not found either: after Free, settings no longer reach them.
RunningModule* VisHost::Running(const VisParam* param) const {
    if (param == nullptr)
        return nullptr;
    auto found = handles_.find(param->Handle);
    if (found == handles_.end())
        return nullptr;
    auto* running = std::get_if<std::unique_ptr<RunningModule>>(&found->second);
    return running ? running->get() : nullptr;
}

void VisHost::SetPlayState(VisParam* param, int state, int value, int) {
    RunningModule* running = Running(param);
    if (running == nullptr)
        return;
    switch (state) {
        case STATE_PLAYING:
            running->SetPlaying(value != 0);
            break;
        case STATE_RENDERING:
            running->SetRendering(value != 0);
            break;
        case STATE_POSITION:
            running->SetPosition(value);
            break;
        default:
            break;
    }
}

void VisHost::RenderChannel(VisParam* param, audio::DWORD channel) {
    if (RunningModule* running = Running(param))
        running->SetChannel(channel);
}

void VisHost::SetInfo(VisParam* param, const VisInfo* info) {
    RunningModule* running = Running(param);
    if (running == nullptr || info == nullptr)
        return;
    // Zeroed first, because strncpy adds no terminator when the title is too long; copying at most
    // one byte less than the array leaves its last byte 0.
    tavoVisSongInfo song{};
    if (info->Title != nullptr)
        std::strncpy(song.title, info->Title, sizeof(song.title) - 1);
    song.positionMs = info->PositionMs;
    song.lengthSeconds = info->LengthSeconds;
    song.index = info->Index;
    running->SetSongInfo(song);
}

void VisHost::Free(VisParam* param) {
    if (param == nullptr)
        return;
    auto found = handles_.find(param->Handle);
    if (found == handles_.end())
        return;
    auto* running = std::get_if<std::unique_ptr<RunningModule>>(&found->second);
    // Taken out before the erase destroys the entry. For a library's handle this is null and only
    // the handle goes; loaded_ keeps the library.
    std::unique_ptr<RunningModule> module = running ? std::move(*running) : nullptr;
    handles_.erase(found);
    if (module) {
        module->RequestStop();
        // Gives a quick module the chance to end within this call. The result is not needed: an
        // ended module passes through releasing_ and is dropped below, a slow one stays there.
        module->WaitEnded(kReleaseGrace);
        Release(param->Handle, std::move(module));
    }
    DropEndedModules();
}

bool VisHost::IsFree(VisParam* param) {
    if (param == nullptr)
        return true;
    if (handles_.count(param->Handle) != 0) {
        // A handle still in the table is free only if its module has ended; for a library's handle
        // Running gives null, so the answer is false.
        const RunningModule* running = Running(param);
        return running != nullptr && running->Ended();
    }
    auto releasing = releasing_.find(param->Handle);
    // Not found means that the handle is unknown or its module was already dropped after ending.
    return releasing == releasing_.end() || releasing->second->Ended();
}

// Already true while the module's Init runs, since Ended turns true only once the thread has left
// the module.
bool VisHost::IsStarted(const VisParam* param) const {
    const RunningModule* running = Running(param);
    return running != nullptr && !running->Ended();
}

double VisHost::ModuleCpuSeconds(const VisParam* param) const {
    const RunningModule* running = Running(param);
    return running ? running->CpuSeconds() : 0.0;
}

}  // namespace tavo::vislib
