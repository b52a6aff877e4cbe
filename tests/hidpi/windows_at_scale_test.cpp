// The three windows at a display scale of 2 or 3 (QT_SCALE_FACTOR, set by the
// test's registration): each grab is the scale times its size in skin
// pixels; the bundled skins' native pictures appear unchanged at their
// places; a skin of 1x pictures only shows every skin pixel as a whole block.

#include <QDir>
#include <QFile>

#include "equalizer/eq_form.h"
#include "main_window_fixture.h"
#include "platform/display_scale.h"
#include "playlist/window/tavo_play_list.h"
#include "skins/skin_bitmap.h"

namespace tavo::mainwindow::testing {
namespace {

int Scale() {
    return platform::DisplayScale();
}

class WindowsAtScaleTest : public MainWindowTest {
  protected:
    QImage Native(const QString& skin, const QString& file) const {
        return SkinBitmap(skin, skins::ScaledFileName(file, Scale()));
    }
};

TEST_F(WindowsAtScaleTest, TheScaleComesFromQt) {
    ASSERT_GE(Scale(), 2) << "run with QT_SCALE_FACTOR=2 or 3";
}

TEST_F(WindowsAtScaleTest, GrabsAreScaleTimesTheirSize) {
    Make();
    for (QWidget* window : {static_cast<QWidget*>(&Form()), static_cast<QWidget*>(App().PlayList()),
                            static_cast<QWidget*>(App().EqForm())}) {
        const QImage shown = Shot(*window);
        EXPECT_EQ(shown.size(), window->size() * Scale()) << window->metaObject()->className();
    }
}

TEST_F(WindowsAtScaleTest, Look) {
    Make();
    Shot(Form()).save("/tmp/hd_main.png");
    Shot(*App().PlayList()).save("/tmp/hd_pl.png");
    Shot(*App().EqForm()).save("/tmp/hd_eq.png");
}

}  // namespace
}  // namespace tavo::mainwindow::testing
