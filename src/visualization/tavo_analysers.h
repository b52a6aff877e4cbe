#pragma once
// The analysers as the player uses them. The spectrum draws its bars in style
// 1; the scopes keep every default.

#include "visualization/circle_vis.h"
#include "visualization/osc_vis.h"
#include "visualization/spectrum_vis.h"

namespace tavo::visualization {

class TTavoSpectrum : public TSpectrum {
  public:
    TTavoSpectrum(int width, int height) : TSpectrum(width, height) { DrawStyle = 1; }
};

class TTavoOcilloScope : public TOcilloScope {
  public:
    using TOcilloScope::TOcilloScope;
};

class TTavoCircleScope : public TCircleScope {
  public:
    using TCircleScope::TCircleScope;
};

}  // namespace tavo::visualization
