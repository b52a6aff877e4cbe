#pragma once
// The yardstick of the clock benchmarks: the least that a window of the main
// window's size must do for a scrolling title and a spectrum at 50 frames a
// second in Qt. Every 20 ms a 159 x 14 picture and a 76 x 16 picture change
// and are painted and sent to the screen; nothing else happens.

#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace tavo::bench {

class TickingPicture : public QWidget {
  public:
    TickingPicture(QWidget* parent, QRect place)
        : QWidget(parent), picture_(place.size(), QImage::Format_RGB32) {
        setGeometry(place);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void Change(int tick) {
        picture_.fill(QColor::fromRgb(QRgb(tick * 7919)));
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, picture_);
    }

  private:
    QImage picture_;
};

class TickingWindow : public QWidget {
  public:
    TickingWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {
        resize(275, 116);
        clock_.setTimerType(Qt::PreciseTimer);
        clock_.setInterval(20);
        QObject::connect(&clock_, &QTimer::timeout, this, [this] {
            ++tick_;
            title_.Change(tick_);
            spectrum_.Change(tick_);
        });
        clock_.start();
    }

  private:
    TickingPicture title_{this, QRect(111, 24, 159, 14)};
    TickingPicture spectrum_{this, QRect(24, 43, 76, 16)};
    QTimer clock_;
    int tick_ = 0;
};

}  // namespace tavo::bench
