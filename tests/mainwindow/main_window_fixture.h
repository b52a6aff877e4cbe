#pragma once
// A player built offscreen on the recording fake of the audio library, in a
// player folder holding copies of the bundled skins, with its main window
// shown at a place away from every snapping line.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "mainwindow/tavo_form.h"
#include "skins/skin_rect.h"
#include "startup/tavo_application.h"
#include "startup_test_support.h"
#include "support/recording_audio_library.h"

namespace tavo::mainwindow::testing {

using tavo::testing::AppFolder;
using tavo::testing::RecordingAudioLibrary;
using tavo::testing::RecordingMessages;

class MainWindowTest : public ::testing::Test {
  public:
    // The window (or any widget) as it is drawn now.
    static QImage Shot(QWidget& widget);
    // Saves `image` as <name>.png under $TAVO_SCREENSHOT_DIR, when that is set.
    static void Keep(const QImage& image, const QString& name);

  protected:
    static constexpr QPoint kPlace{200, 300};

    void SetUp() override;

    // Builds the player with `skin` (a folder under Skins/) as the current
    // skin; `configure` scripts the fake first.
    TTavoForm& Make(const QString& skin = "TavoClassic");

    QString SkinFolder(const QString& skin) const;
    QImage SkinBitmap(const QString& skin, const QString& file) const;

    TTavoForm& Form() { return *app_->MainWindow(); }
    startup::TavoApplication& App() { return *app_; }
    RecordingAudioLibrary& Audio() { return *audio_; }

    std::function<void(RecordingAudioLibrary&)> configure = [](RecordingAudioLibrary&) {};
    QByteArray extraConfig;  // more lines for config.ini
    AppFolder folder_;
    RecordingMessages messages_;
    RecordingAudioLibrary* audio_ = nullptr;
    std::unique_ptr<startup::TavoApplication> app_;
};

// Fails at the first pixel of `shown` inside `area` (in `shown`'s pixels)
// that differs from `bitmap` at `source` + the offset inside the area.
::testing::AssertionResult SamePixels(const QImage& shown, const QRect& area, const QImage& bitmap,
                                      QPoint source);

}  // namespace tavo::mainwindow::testing
