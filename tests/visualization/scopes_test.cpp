// The oscilloscope and the circle scope drawn from crafted sample words into
// 80 x 30 frames placed as the main window places them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "analyser_pixels.h"
#include "visualization/analyzers.h"
#include "visualization/tavo_analysers.h"

namespace tavo::visualization {
namespace {

using testing::Is;
using testing::Range;
using testing::RowsOf;

constexpr skins::SkinColor kPen = 0xFFFFFF;
constexpr uint32_t kSilence = 0;
constexpr uint32_t kFullPositive = 0x7FFF7FFF;
constexpr uint32_t kFullNegative = 0x80008000;

std::vector<uint32_t> Words(uint32_t word) {
    return std::vector<uint32_t>(2049, word);
}

// Rows of the whole frame that carry the pen anywhere.
std::vector<int> PenRows(const QImage& frame) {
    std::vector<int> rows;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (Is(frame, x, y, kPen)) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST(OcilloScope, SteadySignalsDrawFlatLinesAtTheirOffset) {
    struct Case {
        uint32_t word;
        int row;
    };
    // Y 15, Scale 20: both channels at full scale move the trace 9 rows down
    // (32767 + 32767 falls short of 131070 / 2) or 10 rows up.
    const Case cases[] = {{kSilence, 15},   {kFullPositive, 24}, {kFullNegative, 5},
                          {0x40004000, 20}, {0x00004000, 17},    {0xC000C000, 10}};
    for (const Case& c : cases) {
        TTavoOcilloScope scope(80, 30);
        scope.Scale = 20;
        QImage dc = MakeFrameBitmap(80, 30);
        scope.Draw(dc, Words(c.word), 0, 15);
        SCOPED_TRACE(::testing::Message() << std::hex << c.word);
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(RowsOf(dc, x, kPen), std::vector{c.row}) << "column " << x;
    }
}

TEST(OcilloScope, AlternatingExtremesSwingBetweenRowsFiveAndTwentyFour) {
    std::vector<uint32_t> data(2049);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = i % 2 ? kFullNegative : kFullPositive;
    TTavoOcilloScope scope(80, 30);
    scope.Scale = 20;
    QImage dc = MakeFrameBitmap(80, 30);
    scope.Draw(dc, data, 0, 15);
    EXPECT_EQ(PenRows(dc), Range(5, 24));
    for (int x = 0; x < 80; ++x) {
        const std::vector<int> rows = RowsOf(dc, x, kPen);
        ASSERT_FALSE(rows.empty()) << "column " << x;
        // Each segment of 19 steps leaves half of them on its first column.
        EXPECT_GE(rows.size(), 9u) << "column " << x;
    }
}

TEST(OcilloScope, BackColorClearsThePreviousPicture) {
    TTavoOcilloScope scope(80, 30);
    scope.BackColor = skins::MakeSkinColor(0, 0, 80);
    QImage dc = MakeFrameBitmap(80, 30);
    scope.Draw(dc, Words(kFullPositive), 0, 15);
    scope.Draw(dc, Words(kSilence), 0, 15);
    EXPECT_EQ(PenRows(dc), std::vector{15});
    EXPECT_TRUE(Is(dc, 40, 24, scope.BackColor));
}

// Every pen pixel of `frame` lies on the ring of `radius` around the centre
// (each coordinate cut toward the centre, so up to 1.5 pixels inside it), and
// the ring's rightmost point is drawn.
void ExpectRing(const QImage& frame, QPoint centre, int radius) {
    int pixels = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (Is(frame, x, y, kPen)) {
                ++pixels;
                const double distance = std::hypot(x - centre.x(), y - centre.y());
                EXPECT_GE(distance, radius - 1.6) << x << "," << y;
                EXPECT_LE(distance, radius + 0.5) << x << "," << y;
            }
    EXPECT_GT(pixels, 0);
    if (centre.x() + radius <= frame.width()) {
        EXPECT_TRUE(Is(frame, centre.x() + radius - 1, centre.y(), kPen));
    }
}

TEST(CircleScope, SilenceDrawsTheRestingArcAroundItsCentre) {
    TTavoCircleScope scope(80, 30);
    QImage dc = MakeFrameBitmap(80, 30);
    scope.Draw(dc, Words(kSilence), 10, 15);
    ExpectRing(dc, {10, 15}, 30);
    // Only the right-hand part of the ring falls inside: every row shows it.
    EXPECT_EQ(PenRows(dc), Range(0, 29));
    for (int x = 0; x < 35; ++x)
        EXPECT_TRUE(RowsOf(dc, x, kPen).empty()) << "column " << x;
}

TEST(CircleScope, LoudSignalsSwellAndShrinkTheRing) {
    struct Case {
        uint32_t word;
        int radius;  // 30 + trunc(+-65535 / 131070 * 30)
    };
    for (const Case c : {Case{kFullPositive, 44}, Case{kFullNegative, 15}}) {
        TTavoCircleScope scope(80, 30);
        QImage dc = MakeFrameBitmap(80, 30);
        scope.Draw(dc, Words(c.word), 10, 15);
        SCOPED_TRACE(c.radius);
        ExpectRing(dc, {10, 15}, c.radius);
    }
}

TEST(CircleScope, ReadsEverySecondWordUpToWord508) {
    // Words the scope does not read are loud; a picture of silence proves it
    // skipped them, and a buffer of 509 words is enough.
    std::vector<uint32_t> data(509, kFullPositive);
    for (size_t i = 0; i < data.size(); i += 2)
        data[i] = kSilence;
    TTavoCircleScope scope(80, 30);
    QImage dc = MakeFrameBitmap(80, 30);
    scope.Draw(dc, data, 10, 15);
    ExpectRing(dc, {10, 15}, 30);
}

}  // namespace
}  // namespace tavo::visualization
