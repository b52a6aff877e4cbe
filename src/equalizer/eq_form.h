#pragma once
// The equalizer window "EqForm": borderless, 275 x 116, built from the skin's
// eqmain.bmp. It holds the on/off switch and the ten band sliders of a
// peaking equalizer, and is dragged by its background. It is created before
// the main window, so before the audio device starts: its creation settles
// the effect library and the flags of every stream (see effects_setup.h).
//
// Switching on attaches a flat equalizer to the stream that plays then; the
// effect stays with that stream. Releasing a band slider sets that band's
// gain, 15 - Position dB, on the effect of the last switch-on. The switch and
// the ten slider positions are kept in config.ini with the window's place.

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "audio/audio_library.h"
#include "controls/eq_control.h"
#include "controls/tavo_checked_button.h"
#include "controls/tavo_panel.h"
#include "equalizer/eq_effect.h"
#include "skins/skin_painter.h"

namespace tavo::engine {
class StreamPlayer;
class UserMessages;
}  // namespace tavo::engine
namespace tavo::skins {
class SkinDir;
}

namespace tavo::equalizer {

class TEqForm : public QWidget {
    Q_OBJECT
  public:
    // Docked at the main window's left, never under it.
    static constexpr int DesignedLeft = 459;
    static constexpr int DesignedTop = 119;
    static constexpr int DesignedWidth = 275;
    static constexpr int DesignedHeight = 116;
    static constexpr int BandCount = 10;

    // What the window works with; all of it outlives the window.
    struct Context {
        audio::AudioLibrary& audio;
        engine::UserMessages& messages;
        // CurrentStream is the stream a switch-on attaches to; the window
        // sets FloatStreamFlag while it is created.
        engine::StreamPlayer& player;
        // eqmain.bmp is read from here once, while the window is created.
        const skins::SkinDir& skinDir;
        // Asks the player to end once start-up is done (a wrong library).
        std::function<void()> requestTerminate;
    };

    // Throws skins::SkinBitmapError when eqmain.bmp cannot be read.
    explicit TEqForm(Context context, QWidget* parent = nullptr);
    ~TEqForm() override;

    // The skinned parts, which every application of a skin paints again.
    std::unique_ptr<controls::TTavoPanel> EqBackground;
    std::unique_ptr<controls::TTavoCheckedButton> EqOnOffButton;
    // The band sliders in band order, "Eq1" (60 Hz) ... "Eq10" (16 kHz).
    std::array<std::unique_ptr<controls::TEqControl>, BandCount> Bands;

    // The switch's click, before it flips: off switches on, on switches off.
    void EqOnOffClick();
    // Attaches a new, flat equalizer to the current stream.
    void EnableEq();
    void SetBandGain(int band, int sliderPosition);
    // Applies the gain of the released slider, found by its Name.
    void BandSliderMouseUp(const QObject* sender);

    audio::HFX EqFx() const { return effect_.EqFx(); }

    // Names the window's skinned controls to `painter`.
    void AddSkinTargets(skins::SkinPainter& painter);
    bool EqOn() const { return EqOnOffButton->Checked(); }
    int BandPosition(int band) const { return int(Bands[size_t(band)]->Position()); }
    // The switch and sliders as the settings kept them. Switched on, the
    // equalizer attaches with these gains to the stream that plays now, or
    // else to the first that starts.
    void RestoreSettings(bool on, const std::array<int, BandCount>& positions);
    bool Dragging() const { return dragging_; }

  private:
    void CreateBackground();
    void CreateOnOffButton();
    void CreateBandSliders();

    void BackgroundMouseDown(int x, int y);
    void BackgroundMouseMove(int x, int y);
    void BackgroundMouseUp();

    void EnableWithSliderGains();

    Context context_;
    EqEffect effect_;
    QMetaObject::Connection restoreOnStart_;
    bool dragging_ = false;
    int dragX_ = 0;
    int dragY_ = 0;
};

}  // namespace tavo::equalizer
