#pragma once
// The equalizer window: borderless, 275 x 116. Created before the main window,
// so before the audio device starts. Its effect and layout come with the
// equalizer's own work; for now it is the bare window at its designed place
// with the skinned parts a skin paints.

#include <QWidget>
#include <array>
#include <memory>

#include "controls/eq_control.h"
#include "controls/tavo_checked_button.h"
#include "controls/tavo_panel.h"

namespace tavo::equalizer {

class TEqForm : public QWidget {
    Q_OBJECT
  public:
    static constexpr int DesignedLeft = 487;
    static constexpr int DesignedTop = 153;
    static constexpr int DesignedWidth = 275;
    static constexpr int DesignedHeight = 116;
    static constexpr int BandCount = 10;

    explicit TEqForm(QWidget* parent = nullptr);

    std::unique_ptr<controls::TTavoPanel> EqBackground;
    std::unique_ptr<controls::TTavoCheckedButton> EqOnOffButton;
    // The band sliders in band order.
    std::array<std::unique_ptr<controls::TEqControl>, BandCount> Bands;
};

}  // namespace tavo::equalizer
