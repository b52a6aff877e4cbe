// Behaviour every slider shares: defaults, the Position write, the pointer shape.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include "controls/eq_control.h"
#include "controls/pos_bar.h"
#include "controls/tavo_scroll_bar.h"
#include "controls/volume_bar.h"
#include "support/recording_audio_library.h"

namespace tavo::controls {
namespace {

// Event filter that counts the paint events reaching the watched slider.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the slider still paints normally while it is
        // counted.
        return false;
    }
};

// Members are built in declaration order, so library and state must stay above the controls whose
// initialisers use them.
struct Sliders {
    tavo::testing::RecordingAudioLibrary library;
    SliderState state;
    TPosBar pos{library, [] { return audio::HSTREAM(0); }, state};
    TVolumeBar volume{library, state};
    TEqControl eq;
    TTavoScrollBar scroll;
    std::vector<TSliderControl*> all() { return {&pos, &volume, &eq, &scroll}; }
};

TEST(TSliderControl, StartsAtPositionOneOfZeroToHundredWithTheHandPointer) {
    Sliders sliders;
    for (TSliderControl* slider : sliders.all()) {
        EXPECT_EQ(slider->Position(), 1);
        EXPECT_EQ(slider->Min(), 0);
        EXPECT_EQ(slider->Max(), 100);
        EXPECT_FALSE(slider->Tracking());
        EXPECT_TRUE(slider->Background().isNull());
        EXPECT_EQ(slider->cursor().shape(), Qt::PointingHandCursor);
    }
}

struct PositionWrite {
    qint64 written;
    qint64 expected;
    int paints;
};

class PositionWriteTest : public ::testing::TestWithParam<PositionWrite> {};

TEST_P(PositionWriteTest, ClampsAndPaintsAtOnceUnlessUnchanged) {
    Sliders sliders;
    for (TSliderControl* slider : sliders.all()) {
        slider->resize(20, 20);
        // Widens the range below zero, so that a written -50 has to stop at -10; the starting
        // position 1 stays valid.
        slider->setMin(-10);
        slider->show();
        // Lets the paints caused by show() happen before the counter is installed; otherwise they
        // would be counted too.
        QApplication::processEvents();
        PaintCounter counter;
        slider->installEventFilter(&counter);
        // No events are processed between this write and the checks, so a paint that was merely
        // queued would not be counted.
        slider->setPosition(GetParam().written);
        EXPECT_EQ(slider->Position(), GetParam().expected) << slider->metaObject()->className();
        EXPECT_EQ(counter.paints, GetParam().paints) << slider->metaObject()->className();
        slider->removeEventFilter(&counter);
    }
}

// Writing 1 repeats the starting position and must not paint. 500 is cut to Max 100 and -50 to Min
// -10, and each counts as one change.
INSTANTIATE_TEST_SUITE_P(Table, PositionWriteTest,
                         ::testing::Values(PositionWrite{1, 1, 0}, PositionWrite{50, 50, 1},
                                           PositionWrite{500, 100, 1}, PositionWrite{-50, -10, 1},
                                           PositionWrite{-10, -10, 1}));

}  // namespace
}  // namespace tavo::controls
