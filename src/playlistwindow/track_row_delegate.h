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

#include "playlistwindow/fit_text.h"
#include "playlistwindow/row_bitmaps.h"
#include "playlistwindow/row_texts.h"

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
        return texts_.Fitter().FitText(text, maxWidth);
    }
    // The row bitmaps are read again at the next paint.
    void ForgetRowBitmaps() { bitmaps_.Forget(); }
    // The rows' texts are laid out again at their next paint.
    void ForgetRowTexts() { texts_.Clear(); }

    // The list's font, "Tahoma" at 11 pixels, and its bold form.
    const QFont& ListFont() const { return regular_; }
    const QFont& BoldListFont() const { return bold_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    void DrawSlices(QPainter& canvas, const QImage& bitmap, const QRect& row) const;
    void DrawTexts(QPainter& canvas, const RowText& texts, const QRect& row, QColor lineOne,
                   QColor lineTwo) const;

    const TrackList& tracks_;
    const engine::Transport& transport_;
    const skins::SkinDir& skinDir_;
    QFont regular_;
    QFont bold_;
    // Painting fills them: the first paint after a skin change loads the
    // bitmaps, the first paint of a row lays out its texts.
    mutable RowBitmaps bitmaps_;
    mutable RowTexts texts_;
};

}  // namespace tavo::playlist
