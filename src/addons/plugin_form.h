#pragma once
// The add-on window "Плагины": a tool window with a 318 x 274 client area,
// centred on the screen, listing the loaded add-ons by name and author.
// Building it loads the add-ons; "Запуск" runs the selected one. Closing it
// only hides it: the add-ons stay loaded.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include "addons/plugin_list_delegate.h"
#include "audio/audio_library.h"

namespace tavo::addons {

class AddonHost;

class TPluginForm : public QWidget {
    Q_OBJECT
  public:
    static constexpr int ClientWidth = 318;
    static constexpr int ClientHeight = 274;

    // Loads the add-ons of each of `pluginFolders` in turn (the player's own
    // Plugins/, then the user's own for an installed player) into `host`,
    // which outlives the window, each told `currentStream`, and lists them.
    TPluginForm(AddonHost& host, const QStringList& pluginFolders, audio::HSTREAM currentStream,
                QWidget* parent = nullptr);

    // Runs the selected add-on; nothing when no item is selected.
    void Button1Click();

    QLabel& Label1() { return label1_; }
    QListWidget& PluginList() { return pluginList_; }
    QPushButton& Button1() { return button1_; }  // "Запуск"
    QPushButton& Button3() { return button3_; }  // "ОК", without an action
    QPushButton& Button2() { return button2_; }  // "Отмена", without an action

  private:
    AddonHost& host_;
    QLabel label1_;
    PluginListDelegate delegate_;  // declared before the list, which uses it
    QListWidget pluginList_;
    QPushButton button1_;
    QPushButton button3_;
    QPushButton button2_;
};

}  // namespace tavo::addons
