#pragma once
// The analyser clock: a precise 20 ms timer, running from its creation.

#include <QTimer>

namespace tavo::controls {

class TTavoTimer : public QTimer {
    Q_OBJECT

  public:
    static constexpr int kIntervalMs = 20;

    explicit TTavoTimer(QObject* parent = nullptr);
};

}  // namespace tavo::controls
