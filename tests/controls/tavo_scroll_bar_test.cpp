/*
 * Drives a real scroll bar with simulated mouse input and checks its position, its line requests
 * and its pixels. The fixture shows a bar with easy geometry and records each lineScroll signal,
 * and drag() plays a whole press, move and release gesture. The table test covers which requests a
 * release sends, while the later tests look at a drag in progress and at the positions-per-pixel
 * ratio. The ratio is worked out when Max changes, so size and thumb must be set before Max.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "controls/tavo_scroll_bar.h"
#include "slider_colours.h"

namespace tavo::controls {
namespace {

using namespace tavo::controls::testing;

// Pointer y that puts the thumb's top edge at `offset` (the thumbs are 10 or 11 high).
int yFor(int offset) {
    // Half the thumb height in whole pixels: yFor(20) is 25, the middle of a thumb whose top is at
    // 20.
    return offset + 5;
}

struct ScrollRequest {
    LineScroll direction;
    int count;
    bool operator==(const ScrollRequest&) const = default;
};

// 9 x 110 with a 10-pixel thumb and Max 50: half a position per pixel, so the
// thumb of position p rests at pixel 2p.
class ScrollBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bar.resize(9, 110);
        // The picture is 30 pixels high and the bar 110; a later test expects the track colour in
        // the bottom corner as well.
        bar.setBackground(solidImage(QSize(9, 30), kTrack));
        bar.setSeek(solidImage(QSize(9, 10), kSeek));
        bar.setSeekMove(solidImage(QSize(9, 10), kSeekMove));
        // Must follow the size and the thumb picture: 50 positions over 110 - 10 free pixels give
        // 0.5.
        bar.setMax(50);
        bar.setPosition(10);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        QObject::connect(&bar, &TTavoScrollBar::lineScroll, [this](LineScroll d, int n) {
            requests.push_back({d, n});
        });
    }
    void drag(int pressY, std::vector<int> moves) {
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(4, pressY));
        // Remembers where the pointer ended, so the release happens there, or at the press point
        // when there are no moves.
        int last = pressY;
        for (int y : moves) {
            QTest::mouseMove(&bar, QPoint(4, y));
            last = y;
        }
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(4, last));
    }

    TTavoScrollBar bar;
    std::vector<ScrollRequest> requests;
};

struct ScrollCase {
    const char* name;
    bool firstDragUp;  // a drag up from 10 to 8 before the gesture under test
    int pressY;
    std::vector<int> moves;
    qint64 position;
    std::vector<ScrollRequest> requests;
};

class ScrollBarLinesTest : public ScrollBarTest,
                           public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollBarLinesTest, ReleaseAsksForDifferencePlusOneLinesInTheDragDirection) {
    const ScrollCase& c = GetParam();
    // Leaves the bar at position 8 with Up as its last direction. The request count is 10 - 8 + 1
    // = 3, and it is cleared so that the next gesture is compared alone.
    if (c.firstDragUp) {
        drag(yFor(20), {yFor(16)});
        ASSERT_EQ(requests, (std::vector<ScrollRequest>{{LineScroll::Up, 3}}));
        requests.clear();
    }
    drag(c.pressY, c.moves);
    EXPECT_EQ(bar.Position(), c.position);
    EXPECT_EQ(requests, c.requests);
}

// ThreeDown ends at pixel 26, position 13, and asks for 13 - 10 + 1 = 4 lines. A click without
// movement keeps the last drag direction, Down at first. It asks for lines when the new position
// agrees with that direction or is unchanged, so a click above the thumb, or below it after a drag
// up, moves the bar but sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ScrollBarLinesTest,
    ::testing::Values(
        ScrollCase{"ThreeDown", false, yFor(20), {yFor(23), yFor(26)}, 13, {{LineScroll::Down, 4}}},
        ScrollCase{"TwoUp", false, yFor(20), {yFor(16)}, 8, {{LineScroll::Up, 3}}},
        ScrollCase{"DownAndBackToTheStart",
                   false,
                   yFor(20),
                   {yFor(40), yFor(20)},
                   10,
                   {{LineScroll::Down, 1}}},
        ScrollCase{"PastTheBottom", false, yFor(20), {500}, 50, {{LineScroll::Down, 41}}},
        ScrollCase{"StillOnTheThumb", false, yFor(20), {}, 10, {{LineScroll::Down, 1}}},
        ScrollCase{"StillOnTheThumbAfterUp", true, yFor(16), {}, 8, {{LineScroll::Up, 1}}},
        ScrollCase{"StillBelowTheThumb", false, yFor(60), {}, 30, {{LineScroll::Down, 21}}},
        ScrollCase{"StillAboveTheThumb", false, yFor(4), {}, 2, {}},
        ScrollCase{"StillBelowAfterUp", true, yFor(60), {}, 30, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollBarTest, PositionStaysWhileTheThumbIsDragged) {
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(4, yFor(20)));
    QTest::mouseMove(&bar, QPoint(4, yFor(60)));
    EXPECT_EQ(bar.Position(), 10);
    EXPECT_FALSE(bar.MovingUp());
    // During the drag both thumbs are visible: the resting one at pixel 20 for the unchanged
    // position 10, the held one at pixel 60.
    const QImage shown = renderWidget(bar);
    EXPECT_EQ(firstRowOf(shown, 4, kSeek), 20);
    EXPECT_EQ(firstRowOf(shown, 4, kSeekMove), 60);
    EXPECT_EQ(shown.pixel(0, 0), kTrack.rgb());
    EXPECT_EQ(shown.pixel(8, 109), kTrack.rgb());
    // The release commits the drag: 60 pixels at 0.5 give position 30, and the old 10 becomes the
    // previous position.
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(4, yFor(60)));
    EXPECT_EQ(bar.PreviousPosition(), 10);
    EXPECT_EQ(bar.Position(), 30);
}

TEST_F(ScrollBarTest, WritingMaxRecomputesTheRatioOnlyForANewValue) {
    EXPECT_DOUBLE_EQ(double(bar.PositionsPerPixel()), 0.5);
    // Resizing leaves the ratio alone, and so does writing the same Max. A new Max uses the 200
    // free pixels: 100 / 200 is 0.5 and 40 / 200 is 0.2.
    bar.resize(9, 210);
    bar.setMax(50);
    EXPECT_DOUBLE_EQ(double(bar.PositionsPerPixel()), 0.5);
    bar.setMax(100);
    EXPECT_DOUBLE_EQ(double(bar.PositionsPerPixel()), 0.5);
    bar.setMax(40);
    EXPECT_DOUBLE_EQ(double(bar.PositionsPerPixel()), 0.2);
}

TEST(TTavoScrollBar, ARatioOfZeroPaintsAsOnePositionPerPixel) {
    TTavoScrollBar bar;
    bar.resize(9, 110);
    bar.setSeek(solidImage(QSize(9, 10), kSeek));
    bar.setMax(0);
    bar.setPosition(0);
    EXPECT_EQ(bar.PositionsPerPixel(), 0.0L);
    // Grabbing the hidden bar forces a paint, which replaces the zero ratio with 1 in the property
    // itself.
    renderWidget(bar);
    EXPECT_EQ(bar.PositionsPerPixel(), 1.0L);
}

}  // namespace
}  // namespace tavo::controls
