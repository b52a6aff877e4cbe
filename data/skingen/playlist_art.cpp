#include "playlist_art.h"

#include <QPainter>

#include "art_painter.h"
#include "catalogue_sizes.h"
#include "pixel_font.h"
#include "skins/picture_cut.h"
#include "skins/skin_catalogue.h"

namespace tavo::skingen {

using skins::FramePiece;
using skins::SkinCatalogue;
using skins::SkinRect;

namespace {

constexpr int kRowHeight = 30;
constexpr int kIconSize = 30;
constexpr int kScrollThumbHeight = 18;
// The scroll bar stands 19 pixels left of the window's right edge, 9 wide; in
// the 25-pixel right frame piece that is columns 6 to 14.
constexpr int kScrollColumn = 6;
constexpr int kScrollWidth = 9;

const FramePiece& Piece(std::string_view name) {
    for (const FramePiece& piece : SkinCatalogue::PlaylistFrame) {
        if (piece.Name == name) {
            return piece;
        }
    }
    return SkinCatalogue::PlaylistFrame[0];
}

QRect Source(std::string_view name) {
    const SkinRect& r = Piece(name).Source;
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// The body of a piece: gradient rows of the window body, the outer outline and
// bevel on the sides that face outwards, and the sunken edge towards the list.
struct Edges {
    bool top, left, right, bottom;
};

void FramePart(ArtPainter& art, const Palette& p, const QRect& r, Edges outer) {
    art.VGradient(r, p.BodyTop, p.BodyBottom);
    if (outer.top) {
        art.HLine(r.left(), r.right(), r.top(), p.Outline, ArtPainter::Side::Near);
        art.HLine(r.left(), r.right(), r.top() + 1, p.Highlight, ArtPainter::Side::Near);
    }
    if (outer.bottom) {
        art.HLine(r.left(), r.right(), r.bottom(), p.Outline, ArtPainter::Side::Far);
        art.HLine(r.left(), r.right(), r.bottom() - 1, p.Shadow, ArtPainter::Side::Far);
    }
    if (outer.left) {
        art.VLine(r.left(), r.top(), r.bottom(), p.Outline, ArtPainter::Side::Near);
        art.VLine(r.left() + 1, r.top() + (outer.top ? 1 : 0), r.bottom() - (outer.bottom ? 1 : 0),
                  p.Highlight, ArtPainter::Side::Near);
    }
    if (outer.right) {
        art.VLine(r.right(), r.top(), r.bottom(), p.Outline, ArtPainter::Side::Far);
        art.VLine(r.right() - 1, r.top() + (outer.top ? 1 : 0), r.bottom() - (outer.bottom ? 1 : 0),
                  p.Shadow, ArtPainter::Side::Far);
    }
}

void TitleRidges(ArtPainter& art, const Palette& p, int x0, int x1) {
    art.Ridges(x0, x1, 7, p);
}

void RowBackground(ArtPainter& art, QColor top, QColor bottom, QColor mark) {
    const QRect all = art.Rect();
    art.VGradient(all, top, bottom);
    art.HLine(0, all.right(), 0, top.lighter(125));
    art.HLine(0, all.right(), all.bottom(), bottom.darker(140));
    art.Fill(QRect(0, 1, 2, all.height() - 2), mark);
    art.VLine(all.right(), 0, all.bottom(), bottom.darker(140));
    art.VLine(all.right() - 1, 1, all.bottom() - 1, Mix(top, bottom, 0.5).lighter(110));
}

// A row icon stands at the row's left edge over the row's own background, so
// it starts from that background as the row draws it: the catalogue's slices
// of the row bitmap over the icon's width.
QImage IconOnRow(const QImage& row) {
    const int s = int(row.devicePixelRatio() + 0.5);
    QImage icon = BlankArt(QSize(kIconSize, kRowHeight), Qt::black, s);
    // Pieces are cut on device pixels, the picture's ratio set aside.
    QImage device = row;
    device.setDevicePixelRatio(1.0);
    icon.setDevicePixelRatio(1.0);
    {
        QPainter painter(&icon);
        for (const FramePiece& slice : SkinCatalogue::RowBackground) {
            const SkinRect d = slice.Destination(kIconSize + 2, kRowHeight);
            const SkinRect& src = slice.Source;
            skins::DrawPiece(painter, device,
                             {src.Left * s, src.Top * s, src.Right * s, src.Bottom * s},
                             {d.Left * s, d.Top * s, d.Right * s, d.Bottom * s});
        }
    }
    icon.setDevicePixelRatio(s);
    return icon;
}

void Note(ArtPainter& art, int x, int y, QColor c) {
    // An eighth note: head 4 x 3, stem 7 high, flag of two pixels.
    art.Fill(QRect(x, y + 7, 4, 3), c);
    art.Pixel(x - 1, y + 8, c);
    art.VLine(x + 3, y, y + 7, c);
    art.Pixel(x + 4, y + 1, c);
    art.Pixel(x + 5, y + 2, c);
    art.Pixel(x + 5, y + 3, c);
}

}  // namespace

QImage PlaylistArt::Frame(const Palette& p) {
    QImage image = BlankArt(CutBitmapSize("pledit.bmp"), p.BodyBottom, p.Scale);
    ArtPainter art(image);
    art.VGradient(art.Rect(), p.BodyTop, p.BodyBottom);

    // Top row: corners, filler and title share the title strip's look.
    const QRect topLeft = Source("TopLeftCorner");
    const QRect topFiller = Source("TopFiller");
    const QRect title = Source("TopTitle");
    const QRect topRight = Source("TopRightCorner");
    FramePart(art, p, topLeft, {true, true, false, false});
    FramePart(art, p, topFiller, {true, false, false, false});
    FramePart(art, p, title, {true, false, false, false});
    FramePart(art, p, topRight, {true, false, true, false});
    TitleRidges(art, p, topLeft.left() + 5, topLeft.right());
    TitleRidges(art, p, topFiller.left(), topFiller.right());
    TitleRidges(art, p, topRight.left(), topRight.right() - 5);
    const QString caption = QStringLiteral("PLAYLIST");
    const int captionWidth = PixelFont::Width(caption);
    const int cx = title.left() + title.width() / 2;
    TitleRidges(art, p, title.left(), cx - captionWidth / 2 - 5);
    TitleRidges(art, p, cx + captionWidth / 2 + 5, title.right());
    art.EmbossedText(cx - captionWidth / 2, 8, caption, p.Label, p.GlyphShadow);
    // The sunken edge around the list starts in the last row of the top pieces.
    for (const QRect& r : {topLeft, topFiller, title, topRight}) {
        const int x0 = r == topLeft ? r.right() : r.left();
        const int x1 = r == topRight ? r.left() : r.right();
        art.HLine(x0, x1, r.bottom(), p.Shadow, ArtPainter::Side::Far);
    }
    art.Pixel(topRight.left(), topRight.bottom(), p.Highlight);

    // Sides: the left edge's last column and the right edge's first column
    // border the list; the right edge holds the scroll bar's slot.
    const QRect left = Source("LeftEdge");
    const QRect right = Source("RightEdge");
    FramePart(art, p, left, {false, true, false, false});
    FramePart(art, p, right, {false, false, true, false});
    art.VLine(left.right(), left.top(), left.bottom(), p.Shadow, ArtPainter::Side::Far);
    art.VLine(right.left(), right.top(), right.bottom(), p.Highlight, ArtPainter::Side::Near);
    art.VLine(right.left() + kScrollColumn - 1, right.top(), right.bottom(), p.Shadow,
              ArtPainter::Side::Far);
    art.VLine(right.left() + kScrollColumn + kScrollWidth, right.top(), right.bottom(), p.Highlight,
              ArtPainter::Side::Near);

    // Bottom: the list's lower edge along the first row, the outer edge along
    // the last, a hint on the left and a size grip in the lower right corner.
    const QRect bottomLeft = Source("BottomLeft");
    const QRect bottomFiller = Source("BottomFiller");
    const QRect bottomRight = Source("BottomRight");
    FramePart(art, p, bottomLeft, {false, true, false, true});
    FramePart(art, p, bottomFiller, {false, false, false, true});
    FramePart(art, p, bottomRight, {false, false, true, true});
    art.HLine(bottomLeft.left() + 24, bottomLeft.right(), bottomLeft.top(), p.Highlight);
    art.VLine(bottomLeft.left() + 24, bottomLeft.top(), bottomLeft.top(), p.Highlight);
    art.HLine(bottomFiller.left(), bottomFiller.right(), bottomFiller.top(), p.Highlight);
    art.HLine(bottomRight.left(), bottomRight.right() - 24, bottomRight.top(), p.Highlight);
    art.EmbossedText(bottomLeft.left() + 8, bottomLeft.top() + 16, QStringLiteral("TAVO"),
                     p.AccentGlyph, p.GlyphShadow);
    art.EmbossedText(bottomLeft.left() + 30, bottomLeft.top() + 16,
                     QStringLiteral("DROP FILES HERE"), p.Label, p.GlyphShadow);
    const int gx = bottomRight.right() - 3;
    const int gy = bottomRight.bottom() - 3;
    for (int d = 3; d <= 11; d += 4) {
        for (int i = 0; i <= d; ++i) {
            art.Pixel(gx - d + i, gy - i, p.Shadow);
            art.Pixel(gx - d + i + 1, gy - i, p.Highlight);
        }
    }
    return image;
}

QImage PlaylistArt::ScrollTrack(const Palette& p) {
    QImage image = BlankArt(QSize(kScrollWidth, 8), p.TrackDark, p.Scale);
    ArtPainter art(image);
    // Stretched over the bar's height, so every row is alike.
    for (int y = 0; y < art.Rect().height(); ++y) {
        art.VLine(0, y, y, p.Shadow, ArtPainter::Side::Near);
        art.VLine(kScrollWidth / 2, y, y, Mix(p.TrackDark, p.Shadow, 0.5),
                  ArtPainter::Side::Middle);
        art.VLine(kScrollWidth - 1, y, y, p.TrackLight, ArtPainter::Side::Far);
    }
    return image;
}

QImage PlaylistArt::ScrollThumb(const Palette& p, bool held) {
    QImage image = BlankArt(QSize(kScrollWidth, kScrollThumbHeight), p.FaceTop, p.Scale);
    ArtPainter art(image);
    const QRect r = art.Rect();
    if (held) {
        art.VGradient(r, p.Accent, p.AccentDark);
    } else {
        art.VGradient(r, p.FaceTop, p.FaceBottom);
    }
    art.Outline(r, p.Outline);
    art.Bevel(r.adjusted(1, 1, -1, -1), held ? p.Accent.lighter(140) : p.Highlight, p.Shadow);
    for (int dy : {-2, 0, 2}) {
        art.HLine(2, kScrollWidth - 3, r.height() / 2 + dy, held ? p.AccentDark : p.Shadow);
    }
    return image;
}

QImage PlaylistArt::PlayingRow(const Palette& p) {
    QImage image = BlankArt(CutBitmapSize("item.bmp"), p.PlayingBottom, p.Scale);
    ArtPainter art(image);
    RowBackground(art, p.PlayingTop, p.PlayingBottom, p.PlayingMark);
    return image;
}

QImage PlaylistArt::SelectedRow(const Palette& p) {
    QImage image = BlankArt(CutBitmapSize("itemselect.bmp"), p.SelectedBottom, p.Scale);
    ArtPainter art(image);
    RowBackground(art, p.SelectedTop, p.SelectedBottom, p.SelectedTop.lighter(115));
    return image;
}

QImage PlaylistArt::SongIcon(const Palette& p) {
    QImage icon = BlankArt(QSize(kIconSize, kRowHeight), Qt::black, p.Scale);
    ArtPainter art(icon);
    Note(art, 11, 9, p.NoteIdle);
    return icon;
}

QImage PlaylistArt::PlayingSongIcon(const Palette& p) {
    QImage icon = IconOnRow(PlayingRow(p));
    ArtPainter art(icon);
    art.TriangleRight(12, 10, 11, p.Accent.lighter(115));
    return icon;
}

QImage PlaylistArt::SelectedSongIcon(const Palette& p) {
    QImage icon = IconOnRow(SelectedRow(p));
    ArtPainter art(icon);
    Note(art, 11, 9, p.NoteSelected);
    return icon;
}

}  // namespace tavo::skingen
