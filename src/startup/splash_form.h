#pragma once
// The splash window: borderless, the size of the archive's "splash.bmp",
// centred on the screen, shown while the start-up builds the windows. Its
// one-shot timer decides when the start-up may take it down.

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tavo::startup {

class TSplashForm : public QWidget {
    Q_OBJECT

  public:
    static constexpr int DesignedWidth = 140;
    static constexpr int DesignedHeight = 77;
    using ErrorReport = std::function<void(const QString& message)>;

    // True when the shell archive `archive` exists as a file; without it the
    // player ends at once, showing nothing.
    static bool ArchiveExists(const QString& archive);

    // Shows "splash.bmp" of the shell archive `archive`. `reportError` shows
    // a damaged archive's error once the current event has been handled; the
    // window then stays without its picture.
    TSplashForm(const QString& archive, ErrorReport reportError, QWidget* parent = nullptr);

    // The close query: yes once Timer1 has fired.
    bool FormCloseQuery() const { return !Timer1.isActive(); }
    const QImage& Picture() const { return picture_; }

    QTimer Timer1;

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private slots:
    void Timer1Timer() { Timer1.stop(); }

  private:
    // Reads "splash.bmp" from the archive, takes its size and centres the
    // window on its screen.
    void LoadPicture();

    QString archive_;
    ErrorReport reportError_;
    QImage picture_;
};

}  // namespace tavo::startup
