// The scrolling title's movement: a jump of many steps lands where the
// steps taken one by one do, from any start a tick or a drag can leave.

#include <gtest/gtest.h>

#include "mainwindow/title_scroll.h"

namespace tavo::mainwindow::testing {
namespace {

TEST(TitleScroll, StepsAsTheLineWraps) {
    // A 30-pixel line: one pixel left a step; once the first copy is out,
    // the line starts again a pixel after where the second copy was.
    EXPECT_EQ(StepTitle(0, 30).titleX, -1);
    EXPECT_EQ(StepTitle(0, 30).secondX, 29);
    const TitleStep wrap = StepTitle(-30, 30);
    EXPECT_EQ(wrap.titleX, -2);
    EXPECT_EQ(wrap.secondX, -32);
    EXPECT_EQ(wrap.Leftmost(), -32);
    EXPECT_EQ(StepTitle(-29, 30).Leftmost(), -30);
}

TEST(TitleScroll, AJumpLandsWhereTheStepsDo) {
    const struct {
        int x;
        int width;
    } starts[] = {{0, 30},    {40, 30}, {158, 30},   {-2, 30}, {-30, 30},
                  {-500, 30}, {0, 400}, {-399, 400}, {5, 3},   {-7, 3},
                  {0, 2},     {-9, 2},  {3, 1},      {0, 0},   {-1, 1}};
    for (const auto& start : starts) {
        int x = start.x;
        for (int64_t steps = 0; steps <= 2000; ++steps) {
            ASSERT_EQ(AdvanceTitle(start.x, start.width, steps), x)
                << "from " << start.x << ", width " << start.width << ", " << steps << " steps";
            x = StepTitle(x, start.width).titleX;
        }
    }
    // Hours of frames: past the first wrap the line repeats every
    // width - 1 steps.
    const int64_t hours = int64_t(3) * 3600 * 50;
    EXPECT_EQ(AdvanceTitle(12, 30, hours), AdvanceTitle(12, 30, hours % 29 + 29 * 10));
}

}  // namespace
}  // namespace tavo::mainwindow::testing
