#include "platform/window_place.h"

#include <gtest/gtest.h>

namespace tavo::platform {
namespace {

TEST(WindowPlaceTest, ClampsPlacesAndSizesSoThatSumsCannotOverflow) {
    EXPECT_EQ(ClampWindowCoordinate(2147483647), 32767);
    EXPECT_EQ(ClampWindowCoordinate(-2147483647 - 1), -32767);
    EXPECT_EQ(ClampWindowCoordinate(-5), -5);
    EXPECT_EQ(ClampWindowSize(-5), 0);
    EXPECT_EQ(ClampWindowSize(2147483647), 32767);
    EXPECT_EQ(ClampWindowSize(442), 442);
}

TEST(WindowPlaceTest, OnlyAWindowOffEveryScreenMovesIntoTheWorkArea) {
    // Two screens side by side with a taller right one; the work area is the
    // left screen without a 30-pixel bar at its bottom.
    const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, -200, 1920, 1200)};
    const QRect area(0, 0, 1280, 994);
    const struct {
        QRect window;
        QPoint expected;
    } cases[] = {
        {{734, 119, 275, 116}, {734, 119}},       // inside
        {{-200, 10, 275, 116}, {-200, 10}},       // partly off the left edge
        {{2000, -150, 275, 116}, {2000, -150}},   // on the second screen
        {{100, 1100, 275, 116}, {100, 878}},      // below the left screen
        {{-32767, -32767, 275, 116}, {0, 0}},     // far up and left
        {{32767, 32767, 275, 116}, {1005, 878}},  // far down and right
        {{200, -100, 275, 50}, {200, 0}},         // above the left screen only
        {{-5000, 50, 2000, 1500}, {0, 0}},        // larger than the work area
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepOnDesktop(c.window, screens, area), c.expected) << c.window.x();
    EXPECT_EQ(KeepOnDesktop({32767, 5, 10, 10}, {}, QRect()), QPoint(32767, 5));
}

}  // namespace
}  // namespace tavo::platform
