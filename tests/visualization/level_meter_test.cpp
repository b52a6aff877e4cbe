// The level meter on its 80 x 3 surface.

#include <gtest/gtest.h>

#include "analyser_pixels.h"
#include "visualization/level_meter.h"

namespace tavo::visualization {
namespace {

constexpr skins::SkinColor kLevel = skins::MakeSkinColor(20, 240, 60);

TEST(LevelMeter, BarLengthRoundsHalvesToEven) {
    struct Case {
        audio::DWORD level;
        int length;
    };
    // The lengths fit one pixel per 820 level steps: 410, 1230 and 2050 are the exact halves 0.5,
    // 1.5 and 2.5 and give 0, 2 and 2. The last case would come to about 80 and is held at 40,
    // half the meter.
    const Case cases[] = {{0, 0},    {409, 0},    {410, 0},    {411, 1},   {1230, 2},
                          {2050, 2}, {16384, 20}, {32768, 40}, {65535, 40}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelBarLength(c.level), c.length) << c.level;
}

// The colour of each pixel of the meter, as text: '.' black, '#' level.
std::string Row(const QImage& meter, int y) {
    std::string text;
    // A pixel of any other colour becomes '?', which no expected text contains, so leftovers of an
    // earlier picture fail the comparison.
    for (int x = 0; x < meter.width(); ++x)
        text += testing::Is(meter, x, y, kLevel) ? '#' : testing::Is(meter, x, y, 0) ? '.' : '?';
    return text;
}

TEST(LevelMeter, FullScaleFillsTheMeterInBlackOutlinedBars) {
    QImage meter = MakeFrameBitmap(80, 3);
    // Red is neither black nor the level colour, so each pixel the drawing leaves out is found.
    meter.fill(Qt::red);
    DrawLevelMeter(meter, 0x80008000, kLevel);
    const std::string outline(80, '.');
    const std::string half = "." + std::string(38, '#') + ".";
    EXPECT_EQ(Row(meter, 0), outline);
    EXPECT_EQ(Row(meter, 1), half + half);
    EXPECT_EQ(Row(meter, 2), outline);
}

TEST(LevelMeter, EachChannelGrowsFromTheMiddle) {
    QImage meter = MakeFrameBitmap(80, 3);
    DrawLevelMeter(meter, 0x80008000, kLevel);
    // Left 8200 (10 pixels), right silent: the old picture goes.
    DrawLevelMeter(meter, 8200, kLevel);
    // The 10 pixels take columns 30 to 39; the outline uses both ends and leaves 8 lit.
    EXPECT_EQ(Row(meter, 1),
              std::string(30, '.') + "." + std::string(8, '#') + "." + std::string(40, '.'));
    // The right channel sits in the high word. Its 3 pixels take columns 40 to 42, of which only
    // 41 is lit.
    DrawLevelMeter(meter, audio::DWORD(2460) << 16, kLevel);  // right 3 pixels
    EXPECT_EQ(Row(meter, 1), std::string(41, '.') + "#" + std::string(38, '.'));
    EXPECT_EQ(Row(meter, 0), std::string(80, '.'));
}

}  // namespace
}  // namespace tavo::visualization
