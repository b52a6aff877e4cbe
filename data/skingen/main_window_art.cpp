#include "main_window_art.h"

#include "art_painter.h"
#include "catalogue_sizes.h"
#include "pixel_font.h"

namespace tavo::skingen {

namespace {

// Places of the main window's controls, which the artwork frames: the text
// panels and the analyser are filled black by the player, so the display
// behind them is black too.
constexpr QRect kDisplayUpper(23, 18, 247, 40);  // title and info lines, time
constexpr QRect kDisplayLower(23, 57, 84, 18);   // rest of the analyser, levels
constexpr QRect kVolume(140, 62, 114, 13);
constexpr QRect kTitleButtonsLeft(5, 3, 9, 9);
constexpr int kTitleButtonsRight = 244;  // minimise, maximise, close up to 272

// The thumbs are as wide as the travel the sliders leave them: the volume
// thumb sits at its position in pixels 0 ... 100 of a 114-pixel track.
constexpr int kVolumeThumbWidth = 14;
constexpr int kPositionThumbWidth = 29;

void Body(ArtPainter& art, const Palette& p) {
    const QRect all = art.Rect();
    art.VGradient(all, p.BodyTop, p.BodyBottom);
    art.Outline(all, p.Outline);
    art.Bevel(all.adjusted(1, 1, -1, -1), p.Highlight, p.Shadow);
}

void Thumb(ArtPainter& art, const Palette& p, bool held) {
    const QRect r = art.Rect();
    if (held) {
        art.VGradient(r, p.Accent, p.AccentDark);
    } else {
        art.VGradient(r, p.FaceTop, p.FaceBottom);
    }
    art.Outline(r, p.Outline);
    art.Bevel(r.adjusted(1, 1, -1, -1), held ? p.Accent.lighter(140) : p.Highlight, p.Shadow);
    // Grip lines in the middle.
    const int cx = r.width() / 2;
    for (int dx : {-2, 0, 2}) {
        art.VLine(cx + dx, 3, r.height() - 4, held ? p.AccentDark : p.Shadow);
    }
}

}  // namespace

QImage MainWindowArt::Top(const Palette& p) {
    QImage image = BlankArt(ShownSize("top.bmp"), p.TitleBottom, p.Scale);
    ArtPainter art(image);
    const QRect all = art.Rect();
    art.VGradient(all, p.TitleTop, p.TitleBottom);
    using Side = ArtPainter::Side;
    art.HLine(0, all.right(), 0, p.Outline, Side::Near);
    art.VLine(0, 0, all.bottom(), p.Outline, Side::Near);
    art.VLine(all.right(), 0, all.bottom(), p.Outline, Side::Far);
    art.HLine(1, all.right() - 1, 1, p.TitleTop.lighter(125), Side::Near);
    art.HLine(1, all.right() - 1, all.bottom(), p.Shadow, Side::Far);

    const QString title = QStringLiteral("TAVO MEDIA PLAYER");
    const int centre = all.width() / 2;
    const int half = (PixelFont::Width(title) + 1) / 2;
    art.TextCentred(centre + 1, 6, title, p.TitleBottom.darker(160));
    art.TextCentred(centre, 5, title, p.TitleText);
    auto ridges = [&](int x0, int x1) {
        for (int i = 0; i < 2; ++i) {
            art.HLine(x0, x1, 5 + 3 * i, p.TitleBottom.darker(150));
            art.HLine(x0, x1, 6 + 3 * i, p.TitleTop.lighter(130));
        }
    };
    ridges(kTitleButtonsLeft.right() + 5, centre - half - 6);
    ridges(centre + half + 6, kTitleButtonsRight - 5);
    return image;
}

QImage MainWindowArt::Main(const Palette& p) {
    QImage image = BlankArt(ShownSize("main.bmp"), p.BodyBottom, p.Scale);
    ArtPainter art(image);
    Body(art, p);

    // The title strip's place shows top.bmp; draw it here too so the window
    // looks whole wherever top.bmp does not reach.
    art.Paste(0, 0, Top(p));

    // The black display, an L of two rectangles, sunk into the body.
    const QColor black(0, 0, 0);
    art.Fill(kDisplayUpper, black);
    art.Fill(kDisplayLower, black);
    const QRect u = kDisplayUpper.adjusted(-1, -1, 1, 1);
    const QRect l = kDisplayLower.adjusted(-1, -1, 1, 1);
    art.HLine(u.left(), u.right(), u.top(), p.Shadow);
    art.VLine(u.left(), u.top(), l.bottom(), p.Shadow);
    art.VLine(u.right(), u.top(), u.bottom(), p.Highlight);
    art.HLine(l.right(), u.right(), u.bottom(), p.Highlight);
    art.VLine(l.right(), u.bottom(), l.bottom(), p.Highlight);
    art.HLine(l.left(), l.right(), l.bottom(), p.Highlight);

    // Labels and the volume wedge's caption.
    art.EmbossedText(kVolume.left() - 17, kVolume.top() + 4, QStringLiteral("VOL"), p.Label,
                     p.GlyphShadow);
    art.EmbossedText(247, 94, QStringLiteral("TAVO"), p.AccentGlyph, p.GlyphShadow);
    // Engraved line between the seek bar and the button row.
    art.HLine(8, 266, 86, p.Shadow);
    art.HLine(8, 266, 87, p.Highlight);
    return image;
}

QImage MainWindowArt::Spectrum(const Palette& p) {
    const QSize size = ShownSize("spectr.bmp");
    QImage image = BlankArt(size, QColor(0, 0, 0), p.Scale);
    ArtPainter art(image);
    // Unlit cells under the bars: bars are 3 pixels wide and stand 4 apart.
    for (int y = size.height() - 1; y >= 0; y -= 2) {
        for (int x = 0; x < size.width(); ++x) {
            if (x % 4 != 3) {
                art.Pixel(x, y, p.LcdGrid);
            }
        }
    }
    return image;
}

QImage MainWindowArt::VolumeTrack(const Palette& p) {
    const QSize size = ShownSize("volume1.bmp");
    QImage image = BlankArt(size, p.BodyBottom, p.Scale);
    ArtPainter art(image);
    art.VGradient(art.Rect(), Mix(p.BodyTop, p.BodyBottom, 0.55),
                  Mix(p.BodyTop, p.BodyBottom, 0.7));
    // A wedge that grows towards loud, coloured from dim to the accent.
    const int left = kVolumeThumbWidth / 2;
    const int right = size.width() - kVolumeThumbWidth / 2 - 1;
    const int base = size.height() - 3;
    for (int x = left; x <= right; ++x) {
        const double t = double(x - left) / (right - left);
        const int height = 1 + int(t * 7 + 0.5);
        art.Fill(QRect(x, base - height + 1, 1, height), Mix(p.AccentDark, p.Accent, t));
        art.HLine(x, x, base - height, p.TrackDark, ArtPainter::Side::Far);
        art.HLine(x, x, base + 1, p.TrackLight, ArtPainter::Side::Near);
    }
    return image;
}

QImage MainWindowArt::VolumeThumb(const Palette& p, bool held) {
    QImage image =
        BlankArt(QSize(kVolumeThumbWidth, ShownSize("volume2.bmp").height()), p.FaceTop, p.Scale);
    ArtPainter art(image);
    Thumb(art, p, held);
    return image;
}

QImage MainWindowArt::PositionTrack(const Palette& p) {
    const QSize size = ShownSize("posbar1.bmp");
    QImage image = BlankArt(size, p.BodyBottom, p.Scale);
    ArtPainter art(image);
    art.VGradient(art.Rect(), Mix(p.BodyTop, p.BodyBottom, 0.6),
                  Mix(p.BodyTop, p.BodyBottom, 0.65));
    art.Groove(QRect(0, 2, size.width(), size.height() - 4), p.TrackDark, p);
    // Ticks every tenth of the track.
    for (int i = 1; i < 10; ++i) {
        art.VLine(i * (size.width() - 1) / 10, 4, 5, p.Shadow.lighter(130));
    }
    return image;
}

QImage MainWindowArt::PositionThumb(const Palette& p, bool held) {
    QImage image =
        BlankArt(QSize(kPositionThumbWidth, ShownSize("posbar2.bmp").height()), p.FaceTop, p.Scale);
    ArtPainter art(image);
    Thumb(art, p, held);
    return image;
}

}  // namespace tavo::skingen
