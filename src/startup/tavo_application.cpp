#include "startup/tavo_application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstddef>
#include <span>

#include "about/about_form.h"
#include "addons/plugin_form.h"
#include "controls/graphic_hint.h"
#include "engine/start_audio.h"
#include "equalizer/eq_form.h"
#include "mainwindow/tavo_form.h"
#include "platform/ini_write_error.h"
#include "playlistwindow/tavo_play_list.h"
#include "startup/read_shell_entry.h"
#include "startup/settings_file.h"
#include "startup/shell_archive.h"
#include "startup/skin_folder_choice.h"
#include "vislib/vis_host.h"
#include "visualization/vis_form.h"

namespace tavo::startup {

namespace {

// Whether a window other than `main` can be seen, say an add-on's own: with
// the main window out of sight, only such a window still shows the analysis
// the add-ons are fed.
bool AnotherWindowSeen(const QWidget& main) {
    const QWindow* mainHandle = main.windowHandle();
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [mainHandle](const QWindow* window) {
        return window != mainHandle && window->isExposed() &&
               window->visibility() != QWindow::Minimized;
    });
}

}  // namespace

TavoApplication::TavoApplication(std::unique_ptr<audio::AudioLibrary> audio,
                                 engine::UserMessages& messages, const platform::AppDir& appDir,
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
    player_.RenderVisualization = nullptr;
    visForm_.reset();
    eqForm_.reset();
    playList_.reset();
}

QImage TavoApplication::ShellPicture(const QString& entryName) const {
    QImage picture;
    try {
        ReadShellEntry(appDir_.ShellArchive(), entryName, picture);
    } catch (const ShellArchiveError&) {
        // The splash window has shown what is wrong with the archive.
    }
    return picture;
}

std::optional<int> TavoApplication::Create() {
    const auto skinFolder = ChooseSkinFolder(appDir_, appDir_.ConfigFileToRead());
    if (!skinFolder) {
        ShowSkinError();
        return 1;
    }
    skinDir_.Set(skinFolder->folder);
    skinFallbackToTell_ = skinFolder->configuredSkinUnusable;

    // Every hint of every window shows in the graphic hint window, over the
    // archive's hint picture.
    hints_ = std::make_unique<controls::GraphicHint>();
    hints_->HintBitmap = ShellPicture(QStringLiteral("hint.bmp"));

    playList_ = std::make_unique<playlist::TTavoPlayList>(
        playlist::TTavoPlayList::Context{tracks_, player_, transport_, skinDir_});
    // Before the main window starts the audio device: no floating-point
    // stream can be made yet, so every stream plays 16-bit samples.
    eqForm_ = std::make_unique<equalizer::TEqForm>(equalizer::TEqForm::Context{
        *audio_, messages_, player_, skinDir_, [] {
            // Takes effect once the event loop runs; the loop ends without
            // closing the windows, so nothing is saved or faded.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                Qt::QueuedConnection);
        }});
    // Visualization plug-ins load from the player's own folder, then from the
    // user's.
    const QStringList visPluginFolders = appDir_.WinampPluginFolders();
    std::vector<std::string> hostFolders;
    for (const QString& folder : visPluginFolders)
        hostFolders.push_back(QFile::encodeName(folder).toStdString());
    visHost_ = std::make_unique<vislib::VisHost>(*audio_, hostFolders);
    visForm_ = std::make_unique<visualization::TVisForm>(visualization::TVisForm::Context{
        *visHost_, messages_, *audio_, player_, transport_, tracks_, visPluginFolders});
    player_.RenderVisualization = [this](audio::HSTREAM stream) { visForm_->RenderStream(stream); };
    mainWindow_ = std::make_unique<mainwindow::TTavoForm>(
        mainwindow::TTavoForm::Context{*this, *audio_, messages_, player_, transport_, tracks_,
                                       appDir_, skinDir_, *playList_, *eqForm_, firstArgument_});
    if (!mainWindow_->AudioStarted()) {
        return 1;
    }
    static_assert(visualization::Analyzers::kSpectrumFloats == addons::kRenderFftFloats &&
                  visualization::Analyzers::kSampleBytes == addons::kRenderSampleBytes);
    mainWindow_->Analyzer->SetRenderHook(
        [this](const audio::CHANNELINFO& info, float* spectrum, void* samples, audio::DWORD left,
               audio::DWORD right) {
            addons_.RenderAddons(
                info,
                std::span<const float, addons::kRenderFftFloats>(spectrum,
                                                                 addons::kRenderFftFloats),
                std::span<const std::byte, addons::kRenderSampleBytes>(
                    static_cast<const std::byte*>(samples), addons::kRenderSampleBytes),
                left, right);
        },
        [this] { return addons_.AddonCount() > 0 && AnotherWindowSeen(*mainWindow_); });
    aboutForm_ = std::make_unique<about::TAboutForm>(
        *audio_, [this] { return player_.CurrentStream; },
        [this] { return ShellPicture("about.bmp"); });
    // Add-ons load from the player's own folder, then from the user's.
    pluginForm_ = std::make_unique<addons::TPluginForm>(addons_, appDir_.PluginFolders(),
                                                        player_.CurrentStream);
    return std::nullopt;
}

void TavoApplication::ShowSkinError() {
    messages_.ShowMessage(QStringLiteral("Произошла ошибка при загрузке обложки. "
                                         "Переустановите приложение или вручную "
                                         "отредактируйте файл config.ini"),
                          QStringLiteral("Ошибка"), engine::UserMessages::Icon::Error);
}

namespace {

// Shows a window without making it modal, or brings it forward.
void Present(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

void TavoApplication::ShowAboutWindow() {
    Present(aboutForm_.get());
}

void TavoApplication::ShowVisualizationWindow() {
    Present(visForm_.get());
}

void TavoApplication::ShowAddonWindow() {
    Present(pluginForm_.get());
}

void TavoApplication::UnloadAddons() {
    addons_.UnloadAddons();
}

void TavoApplication::Show() {
    playList_->show();
    eqForm_->show();
    mainWindow_->show();
    if (skinFallbackToTell_) {
        skinFallbackToTell_ = false;
        // Once the loop runs, over a player that already works and plays.
        QMetaObject::invokeMethod(
            mainWindow_.get(), [this] { ShowSkinError(); }, Qt::QueuedConnection);
    }
}

QString TavoApplication::ConfigFileName() const {
    return appDir_.ConfigFile();
}

bool TavoApplication::StartAudio() {
    return engine::StartAudio(*audio_, messages_);
}

void TavoApplication::LoadConfig(QWidget& mainWindow) {
    startup::LoadConfig(appDir_.ConfigFileToRead(), {mainWindow, *playList_, *eqForm_, transport_,
                                                     skinDir_, &configuredScale_});
}

bool TavoApplication::SaveConfig(QWidget& mainWindow) {
    // An installed player's settings folder may not exist before its first
    // save; a folder that cannot be made shows as the write error below.
    QDir().mkpath(appDir_.ConfigFolder());
    try {
        startup::SaveConfig(ConfigFileName(), {mainWindow, *playList_, *eqForm_, transport_,
                                               skinDir_, &configuredScale_, &appDir_});
    } catch (const platform::IniWriteError& error) {
        messages_.ShowMessage(QString::fromUtf8(error.what()),
                              QGuiApplication::applicationDisplayName(),
                              engine::UserMessages::Icon::Error);
        return false;
    }
    return true;
}

void TavoApplication::Quit() {
    visForm_->Quit();
    QCoreApplication::quit();
}

void TavoApplication::ReleaseInstance() {
    if (release_) {
        release_();
    }
}

void TavoApplication::EndAtOnce() {
    ReleaseInstance();
    visForm_->Quit();
    // Unlike quit(), exit() sends no close events to the windows.
    QCoreApplication::exit(0);
}

}  // namespace tavo::startup
