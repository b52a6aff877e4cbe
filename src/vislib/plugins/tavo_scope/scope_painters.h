#pragma once
// The two pictures of the plug-in, painted from a module's data: spectrum
// bars with falling peaks, and the two channels' waveforms.

#include <QImage>
#include <QPolygonF>
#include <array>

#include "winamp_vis.h"

namespace tavo::vis_scope {

class BarsPainter {
  public:
    static constexpr int kBars = 32;
    void Paint(const winampVisModule& module, QImage& image);

  private:
    std::array<float, kBars> peaks_{};
};

class ScopePainter {
  public:
    void Paint(const winampVisModule& module, QImage& image);

  private:
    QPolygonF line_ = QPolygonF(VIS_SAMPLES);
};

}  // namespace tavo::vis_scope
