#pragma once
// The equalizer window as the player builds it: the bundled classic skin, a
// stream player on the given audio library, and a record of the boxes shown
// and of the requests to end the player.

#include <QString>
#include <QTest>
#include <memory>

#include "engine/stream_player.h"
#include "equalizer/eq_form.h"
#include "skins/skin_dir.h"
#include "support/recording_user_messages.h"

namespace tavo::equalizer::testing {

inline QString BundledSkin(const QString& name = "TavoClassic") {
    return qEnvironmentVariable("TAVO_BUILD_DIR") + "/Skins/" + name + '/';
}

struct EqWindow {
    explicit EqWindow(audio::AudioLibrary& library, const QString& skin = BundledSkin())
        : audio(library), player(library), skinDir(skin) {}

    TEqForm& Make() {
        form = std::make_unique<TEqForm>(
            TEqForm::Context{audio, messages, player, skinDir, [this] { ++terminateRequests; }});
        return *form;
    }

    audio::AudioLibrary& audio;
    tavo::testing::RecordingUserMessages messages;
    engine::StreamPlayer player;
    skins::SkinDir skinDir;
    int terminateRequests = 0;
    std::unique_ptr<TEqForm> form;
};

// Pointer y on a band slider that puts the thumb's top edge at `offset`
// (the thumbs are 11 high).
inline int ThumbY(int offset) {
    return offset + 5;
}

// Drags band `band`'s thumb from where it rests (the middle) to pointer y
// `toY` and releases it there; the window applies the gain once the
// release's events have been handled.
inline void DragBand(TEqForm& form, int band, int toY) {
    controls::TEqControl& slider = *form.Bands[band];
    const int restingTop = int(slider.Position() * 52 / 30);
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(5, ThumbY(restingTop)));
    QTest::mouseMove(&slider, QPoint(5, toY));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(5, toY));
    QCoreApplication::processEvents();
}

inline void ClickOnOff(TEqForm& form) {
    QTest::mouseClick(form.EqOnOffButton.get(), Qt::LeftButton, {}, QPoint(12, 6));
}

}  // namespace tavo::equalizer::testing
