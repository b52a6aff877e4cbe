#pragma once
// Paints the playlist's rows: two text lines per track on a row 30 pixels
// high, in one of three looks.
//   normal:   black, "song.bmp", Line1 and the duration in white bold, Line2
//             in light blue (198, 225, 255);
//   playing:  the normal look overdrawn with "item.bmp" in three slices,
//             "song1.bmp", Line2 light blue when Line1 was shortened and
//             white otherwise;
//   selected: white with "itemselect.bmp" in three slices, "song2.bmp",
//             Line1 and the duration in black, Line2 in white.
// A playing row that is also selected looks selected. Line1 is the list line,
// shortened by FitText when it would run into the duration; Line2 is the
// format label, the kHz and the bit rate: ".:MP3:: 44 KHz - 128 Kbps".

#include <QAbstractItemDelegate>
#include <QFont>
#include <QFontMetrics>

#include "playlist/window/fit_text.h"
#include "playlist/window/row_bitmaps.h"

namespace tavo::engine {
class Transport;
}
namespace tavo::skins {
class SkinDir;
}

namespace tavo::playlist {

class TrackList;

class TrackRowDelegate : public QAbstractItemDelegate {
    Q_OBJECT
  public:
    static constexpr int RowHeight = 30;

    TrackRowDelegate(const TrackList& tracks, const engine::Transport& transport,
                     const skins::SkinDir& skinDir, QObject* parent = nullptr);

    // Draws line `index` into `row`; `selected` picks the selected look.
    void DrawTrackItem(QPainter& canvas, int index, const QRect& row, bool selected) const;

    QString FitText(const QString& text, int maxWidth) const {
        return fitter_.FitText(text, maxWidth);
    }
    // The row bitmaps are read again at the next paint.
    void ForgetRowBitmaps() { bitmaps_.Forget(); }

    // The list's font, "Tahoma" at 11 pixels, and its bold form.
    const QFont& ListFont() const { return regular_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    void DrawSlices(QPainter& canvas, const QImage& bitmap, const QRect& row) const;
    void DrawText(QPainter& canvas, int x, int y, const QString& text, const QFont& font,
                  const QFontMetrics& metrics, QColor colour) const;

    const TrackList& tracks_;
    const engine::Transport& transport_;
    const skins::SkinDir& skinDir_;
    // Painting reads them; the first paint after a skin change loads them.
    mutable RowBitmaps bitmaps_;
    TextFitter fitter_;
    QFont regular_;
    QFont bold_;
    QFontMetrics regularMetrics_;
    QFontMetrics boldMetrics_;
};

}  // namespace tavo::playlist
