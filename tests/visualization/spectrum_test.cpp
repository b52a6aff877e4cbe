// The bar spectrum drawn from crafted magnitudes into an 80 x 30 frame, as
// the main window sets it up, and the about window's wide bars.

#include <gtest/gtest.h>

#include <vector>

#include "analyser_pixels.h"
#include "visualization/analyzers.h"
#include "visualization/tavo_analysers.h"

namespace tavo::visualization {
namespace {

using testing::Range;
using testing::RowsOf;

constexpr skins::SkinColor kPen = Analyzers::kAnalyzerBlue;
constexpr skins::SkinColor kPeak = 0xFFFFFF;

class MainSpectrum : public ::testing::Test {
  protected:
    MainSpectrum() : dc(MakeFrameBitmap(80, 30)) {
        spectrum.PenColor = kPen;
        spectrum.PeakColor = kPeak;
    }
    void Tick(float bar0) {
        data[0] = bar0;
        spectrum.Draw(dc, data, 0, 0);
    }

    TTavoSpectrum spectrum{80, 30};
    std::vector<float> data = std::vector<float>(2049, 0.0f);
    QImage dc;
};

TEST_F(MainSpectrum, BarTopFollowsTheValueAndOvershootStandsFromRowFive) {
    struct Case {
        float value;
        int top;  // first row of the bar; 30: no bar
    };
    const Case cases[] = {
        {0.0f, 30}, {0.01f, 29}, {0.29f, 2}, {0.3f, 0}, {0.305f, 0},
        {0.31f, 5}, {0.5f, 5},   {-0.3f, 0}, {7.0f, 5},
    };
    for (const Case& c : cases) {
        TTavoSpectrum fresh(80, 30);
        fresh.PenColor = kPen;
        data[0] = c.value;
        fresh.Draw(dc, data, 0, 0);
        SCOPED_TRACE(c.value);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(RowsOf(dc, x, kPen), Range(c.top, 29)) << "column " << x;
        EXPECT_TRUE(RowsOf(dc, 3, kPen).empty()) << "the gap between bars";
    }
}

TEST_F(MainSpectrum, SilenceLetsBarsFallByThreeAndPeaksByOne) {
    Tick(0.3f);  // value 60: bar and peak at the top
    struct Step {
        int silentTicks;
        int barTop;   // 30: no bar left
        int peakRow;  // -1: peak hidden under the bar or at rest
    };
    // Bar 60 - 3n stands from row (30 - v) div 2 + 15; the peak 60 - n likewise.
    const Step steps[] = {{1, 2, 1}, {1, 3, 1}, {2, 6, 2}, {16, 30, 10}, {40, 30, -1}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.silentTicks; ++i)
            Tick(0.0f);
        SCOPED_TRACE(::testing::Message() << "bar top " << s.barTop);
        EXPECT_EQ(RowsOf(dc, 1, kPen), Range(s.barTop, 29));
        EXPECT_EQ(RowsOf(dc, 1, kPeak),
                  s.peakRow < 0 ? std::vector<int>{} : std::vector{s.peakRow});
    }
    EXPECT_EQ(spectrum.Peaks[0], 0);
    EXPECT_EQ(spectrum.Bars[0], 0);
}

TEST_F(MainSpectrum, BarsStandFourApartOverTheBackground) {
    QImage background(80, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            background.setPixel(x, y, qRgb(x, 4 * y, 200));
    spectrum.LoadBackground(true, background);
    for (int i = 0; i < 21; ++i)
        data[size_t(i)] = 0.3f;
    spectrum.Draw(dc, data, 0, 0);
    for (int x = 0; x < 80; ++x) {
        const bool bar = x % 4 != 3;
        for (int y = 0; y < 30; ++y) {
            ASSERT_EQ(dc.pixel(x, y), bar ? PixelOf(kPen) : background.pixel(x, y))
                << x << "," << y;
        }
    }
}

TEST_F(MainSpectrum, DataShorterThanTheBarsReadsAsSilence) {
    const float two[] = {0.3f, 0.3f};
    spectrum.DataStep = 1000;  // bar 1 would read far past the buffer
    spectrum.Draw(dc, two, 0, 0);
    EXPECT_EQ(RowsOf(dc, 0, kPen), Range(0, 29));
    EXPECT_TRUE(RowsOf(dc, 4, kPen).empty());
}

TEST(AboutSpectrum, SilentBandsShowStubsBelowTheBaseLine) {
    TTavoSpectrum about(81, 41);
    about.PenColor = 0xFFFFFF;
    about.PeakColor = 0xFFFFFF;
    about.ColumnWidth = 10;
    QImage dc = MakeFrameBitmap(74, 41);
    const std::vector<float> silence(2049, 0.0f);
    about.Draw(dc, silence, 0, 0);
    for (int x = 0; x < 74; ++x) {
        SCOPED_TRACE(x);
        // Bars 10 wide, 11 apart; the base line at row 35 carries the peak.
        EXPECT_EQ(RowsOf(dc, x, 0xFFFFFF), x % 11 == 10 ? std::vector<int>{} : Range(35, 40));
    }
}

}  // namespace
}  // namespace tavo::visualization
