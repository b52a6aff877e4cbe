#pragma once
// The records and numbers that the player passes to the visualization host.

#include <cstdint>

namespace tavo::vislib {

using DWORD = uint32_t;

// Plug-in kinds: only the classic Winamp visualization interface is hosted.
constexpr int KIND_WINAMP = 1;

// FindPlugins flags: the plug-ins are listed by full path rather than by file
// name.
constexpr int FIND_FULL_PATHS = 4;

// SetPlayState states. Values are booleans (0 = false, anything else = true)
// except for STATE_POSITION.
constexpr int STATE_PLAYING = 1;    // the module is fed the channel's data (else silence)
constexpr int STATE_RENDERING = 2;  // the module's Render is called (else it pauses)
constexpr int STATE_POSITION = 8;   // playing position in milliseconds, for the song information

// The handle record: the player keeps one and passes it by address.
struct VisParam {
    DWORD Handle = 0;  // a loaded plug-in or a started module; 0 for none
    DWORD Window = 0;  // the number of the start, filled by ExecutePlugin
    DWORD Module = 0;  // index of the started module, filled by ExecutePlugin
};

// What ExecutePlugin starts.
struct VisExec {
    const char* PluginFile = nullptr;  // full path, UTF-8
    DWORD Reserved1 = 0;
    DWORD Reserved2 = 0;
    int32_t Module = -1;  // index of the module (preset)
};

// Song information for the running module.
struct VisInfo {
    const char* Title = nullptr;  // "3. Artist - Title", UTF-8
    int32_t PositionMs = 0;
    int32_t LengthSeconds = 0;
    int32_t Index = 0;
    int32_t Reserved = 0;
};

}  // namespace tavo::vislib
