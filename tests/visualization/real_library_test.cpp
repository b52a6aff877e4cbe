// The analysers on what the real library plays: a 440 Hz sine at half scale
// on both channels, decoded from a real file and heard through the
// hand-stepped output. The library's own scaling meets the analysers' rules.

#include <gtest/gtest.h>

#include "analyser_pixels.h"
#include "audio/library_harness.h"
#include "controls/pos_bar.h"
#include "controls/slider_state.h"
#include "controls/tavo_box.h"
#include "support/audio_fixtures.h"
#include "visualization/analyzers.h"

namespace tavo::visualization {
namespace {

using testing::RowsOf;

class RealLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(harness.Init());
        const std::string tone =
            tavo::testing::MakeTone("analysers_440.wav", 2, 440, 0.5, "-ac 2 -ar 44100");
        ASSERT_FALSE(tone.empty());
        analyzerBox.resize(80, 30);
        levelsBox.resize(80, 3);
        posBar.resize(248, 10);
        analyzers.SetSurfaces(analyzerBox, levelsBox, posBar);
        stream = harness.lib().StreamCreateFile(false, tone, 0, 0, 0);
        ASSERT_NE(stream, 0u);
        ASSERT_TRUE(harness.lib().ChannelPlay(stream, false));
        harness.Consume(8820);  // 0.2 s heard, well past the start's rise
        ASSERT_TRUE(harness.WaitForReady(2048));
    }
    // The rows of bar `bar` in the frame (its first column).
    std::vector<int> BarRows(int bar) {
        return RowsOf(analyzerBox.canvas(), bar * 4, Analyzers::kAnalyzerBlue);
    }

    tavo::testing::LibraryHarness harness;
    audio::HSTREAM stream = 0;
    controls::SliderState sliders;
    controls::TTavoBox analyzerBox;
    controls::TTavoBox levelsBox;
    controls::TPosBar posBar{harness.lib(), [this] { return stream; }, sliders};
    Analyzers analyzers{harness.lib(), [this] { return stream; }};
};

TEST_F(RealLibrary, ToneStandsInItsBinAndTheMeterShowsHalfScale) {
    analyzers.AnalyzerTick();
    // 440 Hz falls into bin 10 of the 1024-point transform (43 Hz a bin): a
    // half-scale sine reaches the limit there; bins far from it stay empty.
    EXPECT_EQ(BarRows(10), testing::Range(5, 29));
    for (const int far : {0, 1, 2, 3, 17, 18, 19})
        EXPECT_LT(BarRows(far).size(), 3u) << "bar " << far;
    // Half scale on each channel: about 20 pixels each way from the middle.
    const QImage& meter = levelsBox.canvas();
    const QRgb lit = PixelOf(analyzers.LevelsPenColor);
    int left = 0;
    int right = 0;
    for (int x = 0; x < 40; ++x) {
        left += meter.pixel(x, 1) == lit;
        right += meter.pixel(40 + x, 1) == lit;
    }
    EXPECT_NEAR(left, 18, 2);
    EXPECT_NEAR(right, 18, 2);
    EXPECT_GT(posBar.Position(), 0);
    EXPECT_EQ(posBar.Max(), 2 * 44100 * 4);
}

TEST_F(RealLibrary, TheOscilloscopeSwingsFiveRowsEachWay) {
    analyzers.NextMode();
    analyzers.AnalyzerTick();
    // Both channels at +-16384 mix to +-5 rows around row 15 (Scale 20).
    std::vector<int> rows;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            if (testing::Is(analyzerBox.canvas(), x, y, Analyzers::kAnalyzerBlue)) {
                rows.push_back(y);
                break;
            }
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 10);
    EXPECT_LE(rows.front(), 11);
    EXPECT_GE(rows.back(), 19);
    EXPECT_LE(rows.back(), 20);
}

}  // namespace
}  // namespace tavo::visualization
