#pragma once
// The hint window: rounded corners, white behind the shared hint background
// picture, and the hint text in black Tahoma 8 points, indented 20 pixels.

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

namespace tavo::controls {

class TGraphicHintWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kTextIndent = 20;
    static constexpr int kExtraWidth = 20;
    static constexpr int kExtraHeight = 14;
    static constexpr int kCornerEllipse = 10;

    // `hintBitmap` is drawn stretched behind every hint; it outlives the
    // window and may be empty (white then).
    explicit TGraphicHintWindow(const QImage& hintBitmap, QWidget* parent = nullptr);

    // Shows `hint` in the rectangle `rect` (screen coordinates) computed for
    // its text, enlarged and held within `desktop`, topmost and without
    // taking the focus.
    void ActivateHint(QRect rect, const QString& hint, const QRect& desktop,
                      std::optional<QPoint> pointer = std::nullopt);
    const QString& Text() const { return text_; }

    // `rect` enlarged by 20 pixels to the right and 14 downward, moved up and
    // left as far as needed to stay within `desktop`, but never left of it.
    // With the pointer's place given, a hint with no room below it goes
    // wholly above the pointer instead, so that it never covers it.
    static QRect HintBounds(QRect rect, const QRect& desktop,
                            std::optional<QPoint> pointer = std::nullopt);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    const QImage& hintBitmap_;
    QString text_;
};

}  // namespace tavo::controls
