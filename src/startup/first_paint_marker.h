#pragma once
// For start-up measurements: when TAVO_FIRST_PAINT_FILE names a file, the
// moment the first window is painted (CLOCK_MONOTONIC, in nanoseconds) is
// written there once. Nothing happens without the variable.

#include <QObject>
#include <QString>

namespace tavo::startup {

class FirstPaintMarker : public QObject {
    Q_OBJECT
  public:
    // Installs itself on the application when the variable is set.
    static void InstallIfAsked(QObject* application);

    explicit FirstPaintMarker(QString fileName, QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString fileName_;
    bool written_ = false;
};

}  // namespace tavo::startup
