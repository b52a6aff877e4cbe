// An add-on with a window of its own: "Запуск" opens a small window that
// shows the spectrum of what plays and the levels of both channels, updated
// on every analyser tick while it is visible.

#include <QColor>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "tavo_addon.h"

namespace {

class LevelWindow : public QWidget {
  public:
    static constexpr int kBars = 32;
    static constexpr int kBinsPerBar = 4;  // the lowest 128 bins: about 0 ... 5.5 kHz
    static constexpr int kBarWidth = 6;
    static constexpr int kMargin = 4;
    static constexpr int kSpectrumHeight = 80;
    static constexpr int kMeterHeight = 8;
    static constexpr int kWidth = 2 * kMargin + kBars * kBarWidth;
    static constexpr int kHeight = kSpectrumHeight + 2 * kMeterHeight + 4 * kMargin;

    LevelWindow() : QWidget(nullptr, Qt::Tool) {
        setObjectName(QStringLiteral("LevelMeterWindow"));
        setWindowTitle(QStringLiteral("Уровень и спектр"));
        setFixedSize(kWidth, kHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void Take(const float* fft, uint32_t left, uint32_t right) {
        for (int bar = 0; bar < kBars; ++bar) {
            const float* bins = fft + bar * kBinsPerBar;
            bars_[bar] = *std::max_element(bins, bins + kBinsPerBar);
        }
        left_ = std::min<uint32_t>(left, TAVO_LEVEL_MAX);
        right_ = std::min<uint32_t>(right, TAVO_LEVEL_MAX);
        if (isVisible()) {
            update();
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        const QColor green(0, 200, 0);
        const int base = kMargin + kSpectrumHeight;
        for (int bar = 0; bar < kBars; ++bar) {
            const int height = BarHeight(bars_[bar]);
            painter.fillRect(kMargin + bar * kBarWidth, base - height, kBarWidth - 1, height,
                             green);
        }
        const int meterWidth = width() - 2 * kMargin;
        const int leftTop = base + kMargin;
        const int rightTop = leftTop + kMeterHeight + kMargin;
        painter.fillRect(kMargin, leftTop, MeterLength(left_, meterWidth), kMeterHeight, green);
        painter.fillRect(kMargin, rightTop, MeterLength(right_, meterWidth), kMeterHeight, green);
    }

  private:
    // 60 dB below full scale up to full scale fill the spectrum's height.
    static int BarHeight(float magnitude) {
        if (!(magnitude > 0.0f)) {
            return 0;
        }
        const float db = 20.0f * std::log10(magnitude);
        const float share = std::clamp((db + 60.0f) / 60.0f, 0.0f, 1.0f);
        return static_cast<int>(std::lround(share * kSpectrumHeight));
    }
    static int MeterLength(uint32_t level, int width) {
        return static_cast<int>(uint64_t(level) * uint64_t(width) / TAVO_LEVEL_MAX);
    }

    std::array<float, kBars> bars_{};
    uint32_t left_ = 0;
    uint32_t right_ = 0;
};

// The window lives from the first "Запуск" until the library is unloaded.
// Should the library outlive the application object, the window is left to
// the end of the process: a widget cannot be destroyed without it.
struct WindowHolder {
    std::unique_ptr<LevelWindow> window;
    ~WindowHolder() {
        if (!QCoreApplication::instance()) {
            (void)window.release();
        }
    }
};
WindowHolder holder;

const char* GetName() {
    return "Уровень и спектр";
}
const char* GetAuthor() {
    return "Tavo";
}
void Init(uint32_t) {}

void Run() {
    if (!holder.window) {
        holder.window = std::make_unique<LevelWindow>();
    }
    holder.window->show();
    holder.window->raise();
    holder.window->activateWindow();
}

void Render(TAVO_CHANNELINFO, const float* fft, const void*, uint32_t left, uint32_t right) {
    if (holder.window) {
        holder.window->Take(fft, left, right);
    }
}

const TAddonInfo descriptor = {nullptr, GetAuthor, nullptr, Init, Run, Render, GetName};

}  // namespace

extern "C" TAVO_ADDON_EXPORT const TAddonInfo* Tavo_QueryAddon(void) {
    return &descriptor;
}
