#pragma once
// The texts of the rows last painted, fitted and laid out once: a row is
// painted again and again (scrolling, selection, the playing mark) while its
// texts stay the same. An entry is made anew when the line, its track's
// fields or the row width change. At most a few hundred rows are kept, a few
// screens' worth; the rest are laid out again when they show.

#include <QFont>
#include <QFontMetrics>
#include <QStaticText>
#include <QString>
#include <unordered_map>

#include "playlistwindow/fit_text.h"

namespace tavo::playlist {

struct TMusicInfo;

struct RowText {
    // What the texts were made from.
    QString Line;
    QString Duration;
    QString FormatTag;
    int32_t Freq = 0;
    int32_t BitRate = 0;
    int Width = -1;

    bool Shortened = false;    // Line1 was too wide and went through FitText
    int DurationX = 0;         // the duration's left edge in the row
    QStaticText LineOne;       // bold
    QStaticText DurationText;  // bold
    QStaticText LineTwo;       // regular
};

class RowTexts {
  public:
    static constexpr size_t MaxRows = 256;

    RowTexts(const QFont& bold, const QFont& regular);

    // The texts of line `index` showing `line` for `track` in a row `width`
    // pixels wide.
    const RowText& For(int index, const QString& line, const TMusicInfo& track, int width);
    void Clear() { rows_.clear(); }

    const TextFitter& Fitter() const { return fitter_; }

  private:
    QFont bold_;
    QFont regular_;
    QFontMetrics boldMetrics_;
    TextFitter fitter_;
    std::unordered_map<int, RowText> rows_;
};

}  // namespace tavo::playlist
