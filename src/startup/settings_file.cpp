#include "startup/settings_file.h"

#include <QWidget>

#include "engine/transport.h"
#include "platform/ini_file.h"
#include "skins/skin_dir.h"

namespace tavo::startup {

using platform::IniFile;

void LoadConfig(const QString& fileName, const SettingsTargets& targets) {
    const IniFile ini(fileName);
    QWidget& main = targets.mainWindow;
    main.move(main.x(), ini.ReadInteger("Main", "PosY", main.y()));
    main.move(ini.ReadInteger("Main", "PosX", main.x()), main.y());

    QWidget& list = targets.playList;
    list.move(list.x(), ini.ReadInteger("PlayList", "PosY", list.y()));
    list.move(ini.ReadInteger("PlayList", "PosX", list.x()), list.y());
    list.resize(ini.ReadInteger("PlayList", "Width", list.width()), list.height());
    list.resize(list.width(), ini.ReadInteger("PlayList", "Height", list.height()));

    QWidget& eq = targets.eqForm;
    eq.move(eq.x(), ini.ReadInteger("Eq", "Posy", eq.y()));
    eq.move(ini.ReadInteger("Eq", "PosX", eq.x()), eq.y());

    engine::Transport& transport = targets.transport;
    transport.RandomPlayFlag = ini.ReadBool("Main", "RandomPlay", transport.RandomPlayFlag);
    transport.RepeatFlag = ini.ReadBool("Main", "RePlay", transport.RepeatFlag);
}

void SaveConfig(const QString& fileName, const SettingsTargets& targets) {
    IniFile ini(fileName);
    ini.WriteInteger("Main", "PosY", targets.mainWindow.y());
    ini.WriteInteger("Main", "PosX", targets.mainWindow.x());

    ini.WriteInteger("PlayList", "PosY", targets.playList.y());
    ini.WriteInteger("PlayList", "PosX", targets.playList.x());
    ini.WriteInteger("PlayList", "Width", targets.playList.width());
    ini.WriteInteger("PlayList", "Height", targets.playList.height());

    ini.WriteInteger("Eq", "PosX", targets.eqForm.x());
    ini.WriteInteger("Eq", "PosY", targets.eqForm.y());

    ini.WriteString("Main", "Skin", targets.skinDir.Path());

    ini.WriteBool("Main", "Replay", targets.transport.RepeatFlag);
    ini.WriteBool("Main", "RandomPlay", targets.transport.RandomPlayFlag);
}

}  // namespace tavo::startup
