/*
 * Checks the text made from a count of seconds: 3599 gives "59:59", and 3600 adds an hours field.
 * Hours may outgrow two digits, the count may exceed 32 bits, and -1 gives "00:-01".
 */
#include "platform/play_time.h"

#include <gtest/gtest.h>

namespace tavo::platform {
namespace {

TEST(FormatDuration, MinutesBelowAnHourHoursFromOneHourOnEveryFieldTwoDigits) {
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},
        {7, "00:07"},
        {59, "00:59"},
        {60, "01:00"},
        {205, "03:25"},
        {3599, "59:59"},
        {3600, "01:00:00"},
        {3723, "01:02:03"},
        {3725, "01:02:05"},
        {360000, "100:00:00"},
        {5000000000, "1388888:53:20"},
        {-1, "00:-01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace tavo::platform
