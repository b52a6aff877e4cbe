// Bold Tahoma, as the player registers its faces, is visibly bolder than the
// regular face at every size the windows use, smoothed or not, at display
// scales 1, 2 and 3: the same word covers more of its picture in bold.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "startup/wine_fonts.h"

namespace tavo::startup {
namespace {

const QString kWord = QStringLiteral("Title Wma 00:08");

// The word's ink in white on black at `scale`: the sum of its grey levels,
// in whole pixels of full white.
double Ink(const QFont& font, int scale) {
    QImage picture(QSize(160, 30) * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(2, 2 + QFontMetrics(font).ascent(), kWord);
    }
    double ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink += qGray(picture.pixel(x, y)) / 255.0;
    return ink;
}

struct BoldCase {
    int pixels;
    bool smoothed;
};

class BoldTahoma : public ::testing::TestWithParam<BoldCase> {
  protected:
    static void SetUpTestSuite() { ASSERT_GE(RegisterWineFonts(), 2); }
};

TEST_P(BoldTahoma, BoldWordHasMoreInkThanTheRegularAtEveryScale) {
    QFont regular(QStringLiteral("Tahoma"));
    regular.setPixelSize(GetParam().pixels);
    if (!GetParam().smoothed)
        regular.setStyleStrategy(QFont::NoAntialias);
    QFont bold = regular;
    bold.setBold(true);
    ASSERT_EQ(QFontInfo(regular).family(), "Tahoma");
    ASSERT_EQ(QFontInfo(bold).family(), "Tahoma");
    for (int scale = 1; scale <= 3; ++scale) {
        const double thin = Ink(regular, scale);
        ASSERT_GT(thin, 10.0 * scale * scale);
        EXPECT_GT(Ink(bold, scale), 1.15 * thin) << "scale " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, BoldTahoma,
                         ::testing::Values(BoldCase{11, false}, BoldCase{11, true},
                                           BoldCase{13, true}, BoldCase{19, true}));

}  // namespace
}  // namespace tavo::startup
