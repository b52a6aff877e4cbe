#pragma once
// A two-state switch drawn from three owned pictures: EnterButton while the
// pointer is over it (this wins over the state), CheckButton when checked,
// Normal otherwise. A click raises onClick first and flips Checked after it,
// so a handler reads the state from before the click; the click itself does
// not repaint.

#include <QImage>
#include <QWidget>

namespace tavo::controls {

class TTavoCheckedButton : public QWidget {
    Q_OBJECT

  public:
    explicit TTavoCheckedButton(QWidget* parent = nullptr);

    bool Hovered() const { return hovered_; }
    bool Checked() const { return checked_; }
    void setChecked(bool checked);

    // Writing a picture copies it and repaints. The owned pictures may also
    // be painted in place; the caller then repaints the control.
    const QImage& Normal() const { return normal_; }
    const QImage& EnterButton() const { return enterButton_; }
    const QImage& CheckButton() const { return checkButton_; }
    QImage& Normal() { return normal_; }
    QImage& EnterButton() { return enterButton_; }
    QImage& CheckButton() { return checkButton_; }
    void setNormal(const QImage& picture);
    void setEnterButton(const QImage& picture);
    void setCheckButton(const QImage& picture);
    // Makes the three pictures fresh bitmaps of `size`, white like any new
    // bitmap, ready to be painted in place.
    void sizePictures(QSize size);

  signals:
    void onClick();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void click();

    bool hovered_ = false;
    bool checked_ = false;
    bool clickArmed_ = false;
    QImage normal_;
    QImage enterButton_;
    QImage checkButton_;
};

}  // namespace tavo::controls
