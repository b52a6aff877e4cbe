#pragma once
// Test pictures and a host window for pixel comparisons. The host paints a
// colour no test picture uses, so parts a control leaves unpainted show it.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace tavo::controls::testing {

inline const QColor kHostColour(255, 0, 255);

// Every pixel differs from its neighbours: red = x, green = 4 * y, blue 200.
QImage patternImage(QSize size);
QImage solidImage(QSize size, QColor colour);
// Copies `source` rectangle of `bitmap` to the top left of `picture`.
void cutInto(QImage& picture, const QImage& bitmap, const QRect& source);

class Host : public QWidget {
  public:
    explicit Host(QSize size);
    // The host and its children as they are drawn now (shown first when hidden).
    QImage render();
};

}  // namespace tavo::controls::testing
