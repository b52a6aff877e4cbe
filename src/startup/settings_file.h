#pragma once
// config.ini: the places of the three skinned windows, the playlist's size,
// the skin folder, the two play flags, the display scale, the volume and the
// equalizer. Read once while the main window is built, written when it closes
// or the session ends.

#include <QString>

class QWidget;

namespace tavo::audio {
class AudioLibrary;
}
namespace tavo::engine {
class Transport;
}
namespace tavo::platform {
class AppDir;
}
namespace tavo::equalizer {
class TEqForm;
}
namespace tavo::skins {
class SkinDir;
}

namespace tavo::startup {

// What the settings are read into and written from.
struct SettingsTargets {
    QWidget& mainWindow;
    QWidget& playList;
    QWidget& eqForm;
    engine::Transport& transport;  // RandomPlayFlag, RepeatFlag
    const skins::SkinDir& skinDir;
    // [Main] Scale: 1, 2 or 3, or 0 for the automatic scale (not written).
    int* configuredScale = nullptr;
    // [Main] Volume, the master volume in percent; not read or written
    // without a library.
    audio::AudioLibrary* audio = nullptr;
    // [Eq] On and Band1 ... Band10, the switch and the slider positions; not
    // read or written without the window.
    equalizer::TEqForm* equalizer = nullptr;
    // The skin is saved relative to the skins folder of this player that it
    // lies in; without one, as its full path.
    const platform::AppDir* appDir = nullptr;
};

// Applies each value to its window at once; a missing value keeps the
// window's current place, size or flag.
void LoadConfig(const QString& fileName, const SettingsTargets& targets);
// Writes value by value (not at all to a file too large to have been read);
// throws platform::IniWriteError ("Unable to write to
// <file>") at the first value that cannot be written.
void SaveConfig(const QString& fileName, const SettingsTargets& targets);

}  // namespace tavo::startup
