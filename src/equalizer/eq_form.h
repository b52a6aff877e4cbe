#pragma once
// The equalizer window: borderless, 275 x 116. Created before the main window,
// so before the audio device starts. Its bands and effect come with the
// equalizer's own work; for now it is the bare window at its designed place.

#include <QWidget>

namespace tavo::equalizer {

class TEqForm : public QWidget {
    Q_OBJECT
  public:
    static constexpr int DesignedLeft = 487;
    static constexpr int DesignedTop = 153;
    static constexpr int DesignedWidth = 275;
    static constexpr int DesignedHeight = 116;

    explicit TEqForm(QWidget* parent = nullptr);
};

}  // namespace tavo::equalizer
