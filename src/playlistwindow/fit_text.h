#pragma once
// Shortening a title to a width: three characters at a time come off its end
// until it fits, then "..." is appended (not measured again, so the result may
// be up to the width of "..." wider). A title that is blank, or that gets
// below four characters before it fits, ends without "...".

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace tavo::playlist {

class TextFitter {
  public:
    // Titles are measured in `font`: the one the row draws them with, so
    // that a shortened title never runs into what stands beside it.
    explicit TextFitter(const QFont& font);

    QString FitText(const QString& text, int maxWidth) const;

    const QFont& Font() const { return font_; }

  private:
    QFont font_;
    QFontMetrics metrics_;
};

}  // namespace tavo::playlist
