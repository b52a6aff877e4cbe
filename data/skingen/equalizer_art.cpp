#include "equalizer_art.h"

#include "art_painter.h"
#include "catalogue_sizes.h"
#include "pixel_font.h"
#include "skins/skin_catalogue.h"

namespace tavo::skingen {

using skins::SkinCatalogue;
using skins::SkinRect;

namespace {

// Where the equalizer window puts its sliders: 14 x 63 at top 37, one every
// 18 pixels from 79. The thumb rests 26 pixels down at 0 dB.
constexpr int kBandTop = 37;
constexpr int kBandLeft = 79;
constexpr int kBandStep = 18;
constexpr int kBands = 10;
constexpr const char* kBandLabels[kBands] = {"60", "170", "310", "600", "1K",
                                             "3K", "6K",  "12K", "14K", "16K"};

QRect ToQRect(const SkinRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

void OnOffPicture(ArtPainter& art, const Palette& p, const QRect& r, bool hover, bool lit) {
    if (hover) {
        art.VGradient(r, p.FaceTop.lighter(108), p.FaceBottom.lighter(108));
        art.Outline(r, p.Accent);
    } else {
        art.VGradient(r, p.FaceTop, p.FaceBottom);
        art.Outline(r, p.Outline);
    }
    art.Bevel(r.adjusted(1, 1, -1, -1), p.Highlight, p.Shadow);
    const QRect led(r.left() + 3, r.top() + 4, 4, 3);
    art.Fill(led, lit ? p.Accent : p.LedOff);
    art.Outline(led.adjusted(-1, -1, 1, 1), p.Outline);
    art.Text(r.left() + 10, r.top() + 4, QStringLiteral("EQ"), p.GlyphShadow);
    art.Text(r.left() + 9, r.top() + 3, QStringLiteral("EQ"), lit ? p.AccentGlyph : p.Glyph);
}

// `body` is one device column of the window's panel, whose rows the track
// takes from the sliders' top on.
void BandTrack(ArtPainter& art, const Palette& p, const QRect& r, const QImage& body) {
    const int s = art.Scale();
    QImage& image = art.Image();
    for (int dy = 0; dy < r.height() * s; ++dy) {
        const QColor c = body.pixelColor(0, kBandTop * s + dy);
        for (int dx = 0; dx < r.width() * s; ++dx) {
            image.setPixelColor(r.left() * s + dx, r.top() * s + dy, c);
        }
    }
    // The groove the thumb's middle runs along: from its centre at the top
    // (5) to its centre at the bottom (57).
    const QRect groove(r.left() + 5, r.top() + 3, 4, r.height() - 6);
    art.Groove(groove, p.TrackDark, p);
    for (int mark : {5, 31, 57}) {
        art.HLine(r.left() + 1, r.left() + 3, r.top() + mark, p.Label);
        art.HLine(r.right() - 3, r.right() - 1, r.top() + mark, p.Label);
    }
}

void BandThumb(ArtPainter& art, const Palette& p, const QRect& r, bool held) {
    if (held) {
        art.VGradient(r, p.Accent, p.AccentDark);
    } else {
        art.VGradient(r, p.FaceTop, p.FaceBottom);
    }
    art.Outline(r, p.Outline);
    art.Bevel(r.adjusted(1, 1, -1, -1), held ? p.Accent.lighter(140) : p.Highlight, p.Shadow);
    art.HLine(r.left() + 2, r.right() - 2, r.top() + 5, held ? p.TitleText : p.Accent);
}

}  // namespace

QImage EqualizerArt::Main(const Palette& p) {
    QImage image = BlankArt(CutBitmapSize("eqmain.bmp"), p.BodyBottom, p.Scale);
    ArtPainter art(image);

    const QRect window = ToQRect(SkinCatalogue::EqBackground.Source);
    art.VGradient(window, p.BodyTop, p.BodyBottom);
    art.Outline(window, p.Outline);
    art.Bevel(window.adjusted(1, 1, -1, -1), p.Highlight, p.Shadow);

    // Title line above the on/off button.
    const QString title = QStringLiteral("EQUALIZER");
    const int centre = window.width() / 2;
    art.EmbossedText(centre - PixelFont::Width(title) / 2, 3, title, p.Label, p.GlyphShadow);
    art.Ridges(45, centre - PixelFont::Width(title) / 2 - 6, 3, p);
    art.Ridges(centre + PixelFont::Width(title) / 2 + 6, window.right() - 8, 3, p);

    // A sunk panel behind the band sliders with the dB scale and frequencies.
    const int bandsRight = kBandLeft + kBandStep * (kBands - 1) + 14;
    const QRect panel(kBandLeft - 28, kBandTop - 5, bandsRight - kBandLeft + 34, 63 + 19);
    art.Fill(panel, Mix(p.BodyTop, p.BodyBottom, 0.7));
    art.Bevel(panel, p.Shadow, p.Highlight);
    for (int mark : {5, 31, 57}) {
        art.HLine(kBandLeft - 4, bandsRight + 1, kBandTop + mark, p.Ridge);
    }
    art.Text(kBandLeft - 24, kBandTop + 3, QStringLiteral("+15"), p.Label);
    art.Text(kBandLeft - 16, kBandTop + 29, QStringLiteral("0"), p.Label);
    art.Text(kBandLeft - 24, kBandTop + 55, QStringLiteral("-15"), p.Label);
    for (int band = 0; band < kBands; ++band) {
        art.TextCentred(kBandLeft + kBandStep * band + 7, kBandTop + 66,
                        QString::fromLatin1(kBandLabels[band]), p.Label);
    }
    art.EmbossedText(13, 104, QStringLiteral("TAVO"), p.AccentGlyph, p.GlyphShadow);

    // The pieces the window cuts out below its background.
    const auto& onOff = SkinCatalogue::EqOnOffButton;
    OnOffPicture(art, p, ToQRect(onOff.Normal), false, false);
    OnOffPicture(art, p, ToQRect(onOff.EnterButton), true, false);
    OnOffPicture(art, p, ToQRect(onOff.CheckButton), false, true);

    // The band track takes the colours of the panel it stands on.
    const QImage panelColumn = image.copy(kBandLeft * p.Scale, 0, 1, image.height());
    BandTrack(art, p, ToQRect(SkinCatalogue::EqBand.Background), panelColumn);
    BandThumb(art, p, ToQRect(SkinCatalogue::EqBand.Seek), false);
    BandThumb(art, p, ToQRect(SkinCatalogue::EqBand.SeekMove), true);
    return image;
}

}  // namespace tavo::skingen
