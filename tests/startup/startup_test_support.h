#pragma once
// Shared pieces of the start-up tests: an offscreen application object, a
// recording message sink and a player folder laid out like an installation.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "engine/user_messages.h"
#include "playlistwindow/tavo_play_list.h"
#include "support/bundled_skin.h"
#include "support/qt_test_app.h"

namespace tavo::testing {

class RecordingMessages : public engine::UserMessages {
  public:
    struct Box {
        QString text;
        QString caption;
        Icon icon;
    };
    void ShowError(const QString& text) override {
        boxes.push_back({text, "Ошибка!", Icon::Error});
    }
    void ShowMessage(const QString& text, const QString& caption, Icon icon) override {
        boxes.push_back({text, caption, icon});
    }
    std::vector<Box> boxes;
};

// A player folder: AppDir with the bundled classic skin in "Skins/Base/" and
// in AppDir itself (the skin folder when config.ini names none), and
// placeholder files.
class AppFolder {
  public:
    AppFolder() {
        CopyBundledSkin(dir_.path() + "/Skins/Base");
        CopyBundledSkin(dir_.path());
    }
    QString AppDir() const { return dir_.path() + '/'; }
    QString Config() const { return AppDir() + "config.ini"; }
    QString Make(const QString& name, const QByteArray& bytes = "x") const {
        QFile file(AppDir() + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return AppDir() + name;
    }
    QByteArray Read(const QString& name) const {
        QFile file(AppDir() + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

  private:
    QTemporaryDir dir_;
};

// Runs the event loop until every file added to the player's list has been
// measured (or the guard runs out); false when some is still being measured.
template <class App>
bool FinishAdding(App& app) {
    QDeadlineTimer guard(20000);
    while (app.PlayList()->DropInProgress() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    return !app.PlayList()->DropInProgress();
}

}  // namespace tavo::testing
