#include "startup/tavo_application.h"

#include "about/about_form.h"
#include "addons/plugin_form.h"
#include "equalizer/eq_form.h"
#include "mainwindow/tavo_form.h"
#include "playlist/window/tavo_play_list.h"
#include "startup/skin_folder_choice.h"
#include "visualization/vis_form.h"

namespace tavo::startup {

TavoApplication::TavoApplication(std::unique_ptr<audio::AudioLibrary> audio,
                                 engine::UserMessages& messages, const skins::AppDir& appDir,
                                 QString firstArgument)
    : audio_(std::move(audio)),
      messages_(messages),
      appDir_(appDir),
      firstArgument_(std::move(firstArgument)),
      tracks_(*audio_),
      player_(*audio_),
      transport_(player_, tracks_) {}

TavoApplication::~TavoApplication() {
    // The windows go first, in reverse order of creation; the streams and the
    // library they play on after them.
    pluginForm_.reset();
    aboutForm_.reset();
    mainWindow_.reset();
    visForm_.reset();
    eqForm_.reset();
    playList_.reset();
}

std::optional<int> TavoApplication::Create() {
    const auto skinFolder = ChooseSkinFolder(appDir_.Path(), appDir_.Path() + "config.ini");
    if (!skinFolder) {
        messages_.ShowMessage(QStringLiteral("Произошла ошибка при загрузке обложки. "
                                             "Переустановите приложение или вручную "
                                             "отредактируйте файл config.ini"),
                              QStringLiteral("Ошибка"), engine::UserMessages::Icon::Error);
        return 1;
    }
    skinDir_.Set(*skinFolder);

    playList_ = std::make_unique<playlist::TTavoPlayList>();
    eqForm_ = std::make_unique<equalizer::TEqForm>();
    visForm_ = std::make_unique<visualization::TVisForm>();
    mainWindow_ = std::make_unique<mainwindow::TTavoForm>(
        mainwindow::TTavoForm::Context{*audio_, messages_, player_, transport_, tracks_, appDir_,
                                       skinDir_, *playList_, *eqForm_, firstArgument_});
    if (!mainWindow_->AudioStarted()) {
        return 1;
    }
    aboutForm_ = std::make_unique<about::TAboutForm>();
    pluginForm_ = std::make_unique<addons::TPluginForm>();
    return std::nullopt;
}

void TavoApplication::Show() {
    playList_->show();
    eqForm_->show();
    mainWindow_->show();
}

}  // namespace tavo::startup
