/*
 * Builds the equalizer window from skin pictures and links its switch and sliders to an effect on
 * the player's current stream. The constructor settles the stream flags, creates the controls,
 * paints them and only then sets the slider range. After that, a click on the switch attaches or
 * removes the effect, and a released slider sends its band's gain. Restored settings are applied
 * at once if a stream is loaded; otherwise they wait for a playback state change that finds one.
 */
#include "equalizer/eq_form.h"

#include <algorithm>

#include "engine/stream_player.h"
#include "equalizer/effects_setup.h"
#include "equalizer/eq_bands.h"
#include "skins/picture_cut.h"
#include "skins/skin_bitmap.h"
#include "skins/skin_catalogue.h"

namespace tavo::equalizer {

namespace {

using skins::SkinCatalogue;

QString Text(std::string_view text) {
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

// effect_ is built from context_.audio, so context_ must stay declared before effect_ in the
// class.
TEqForm::TEqForm(Context context, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint),
      context_(std::move(context)),
      effect_(context_.audio) {
    setObjectName(QStringLiteral("EqForm"));
    setWindowTitle(QStringLiteral("EqForm"));
    setGeometry(DesignedLeft, DesignedTop, DesignedWidth, DesignedHeight);
    setFixedSize(DesignedWidth, DesignedHeight);

    context_.player.FloatStreamFlag =
        SetUpEffects(context_.audio, context_.messages, context_.requestTerminate);

    CreateBackground();
    CreateOnOffButton();
    CreateBandSliders();
    skins::SkinPainter painter;
    AddSkinTargets(painter);
    // The paint callbacks dereference the controls, so all of them must have been created by now.
    painter.PaintFrom(context_.skinDir);
    // Max after the pictures: PositionsPerPixel = 30 / (63 - 11).
    for (auto& slider : Bands) {
        slider->setMax(kBandSliderMax);
        // Position 15 of 30 stands for 15 - 15 = 0 dB, matching the flat bands of a newly attached
        // effect.
        slider->setPosition(kBandSliderMiddle);
    }
}

// The controls are both owned by members and children of this widget. The members go first, and
// each child then leaves its parent's list, so QWidget does not delete it again.
TEqForm::~TEqForm() = default;

void TEqForm::AddSkinTargets(skins::SkinPainter& painter) {
    using skins::SkinSlot;
    painter.On(SkinCatalogue::EqOnOffButton.Name,
               [this](const skins::SkinBinding& binding, const QImage& eqmain) {
                   controls::TTavoCheckedButton& onOff = *EqOnOffButton;
                   const skins::CheckedButtonCut& cut = SkinCatalogue::EqOnOffButton;
                   // Cutting needs a picture of the right size to draw into, so missing ones are
                   // made first.
                   if (onOff.Normal().isNull())
                       onOff.sizePictures(QSize(cut.Width, cut.Height));
                   // Any slot other than Normal and EnterButton paints the checked picture.
                   QImage& picture = binding.Slot == SkinSlot::Normal        ? onOff.Normal()
                                     : binding.Slot == SkinSlot::EnterButton ? onOff.EnterButton()
                                                                             : onOff.CheckButton();
                   skins::CutPicture(eqmain, binding.Source, picture);
                   // Shown at once rather than at the next pass of the pointer.
                   onOff.update();
               });
    painter.On(SkinCatalogue::EqBackground.Name,
               [this](const skins::SkinBinding& binding, const QImage& eqmain) {
                   skins::CutPicture(eqmain, binding.Source, EqBackground->canvas());
               });
    painter.On(SkinCatalogue::EqBand.Name,
               [this](const skins::SkinBinding& binding, const QImage& eqmain) {
                   // Cut once per binding and shared by all ten sliders.
                   const QImage picture = skins::BindingPicture(binding, eqmain);
                   for (auto& slider : Bands) {
                       skins::SetSliderPicture(*slider, binding.Slot, picture);
                       slider->update();
                   }
               });
}

void TEqForm::CreateBackground() {
    EqBackground = std::make_unique<controls::TTavoPanel>(this);
    EqBackground->setObjectName(Text(SkinCatalogue::EqBackground.Name));
    // The place is worked out from width(), so the window must already have its fixed size here
    // and in the other Create methods.
    EqBackground->setGeometry(
        SkinCatalogue::EqPlace(SkinCatalogue::EqBackground.Name).Rect(width()));
    connect(EqBackground.get(), &controls::TTavoImage::onMouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
                BackgroundMouseDown(x, y);
            });
    connect(EqBackground.get(), &controls::TTavoImage::onMouseMove, this,
            [this](Qt::KeyboardModifiers, int x, int y) { BackgroundMouseMove(x, y); });
    connect(EqBackground.get(), &controls::TTavoImage::onMouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { BackgroundMouseUp(); });
}

void TEqForm::CreateOnOffButton() {
    const skins::CheckedButtonCut& cut = SkinCatalogue::EqOnOffButton;
    EqOnOffButton = std::make_unique<controls::TTavoCheckedButton>(this);
    EqOnOffButton->setObjectName(Text(cut.Name));
    EqOnOffButton->setGeometry(SkinCatalogue::EqPlace(cut.Name).Rect(width()));
    // Fresh pictures of the button's size; the skin paints them.
    EqOnOffButton->sizePictures(QSize(cut.Width, cut.Height));
    connect(EqOnOffButton.get(), &controls::TTavoCheckedButton::onClick, this,
            &TEqForm::EqOnOffClick);
}

void TEqForm::CreateBandSliders() {
    const QRect first = SkinCatalogue::EqPlace(SkinCatalogue::EqBand.Name).Rect(width());
    for (int band = 0; band < BandCount; ++band) {
        auto slider = std::make_unique<controls::TEqControl>(this);
        // The catalogue gives only the first slider's place; band 3, for instance, lies three
        // EqBandStep to its right.
        slider->setGeometry(first.translated(SkinCatalogue::EqBandStep * band, 0));
        // This name is the key by which BandSliderMouseUp finds the band, so it must match
        // kEqBands.
        slider->setObjectName(Text(kEqBands[band].Name));
        slider->setToolTip(Text(kEqBands[band].Hint));
        // Read once the release is done, so the gain is the one of the
        // place the thumb comes to rest at, also after a press without a
        // drag.
        controls::TEqControl* released = slider.get();
        connect(
            released, &controls::TSliderControl::onMouseUp, this,
            [this, released](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                BandSliderMouseUp(released);
            },
            Qt::QueuedConnection);
        Bands[band] = std::move(slider);
    }
}

void TEqForm::EqOnOffClick() {
    // The button has not flipped yet, so unchecked means the user is switching on.
    if (!EqOnOffButton->Checked())
        EnableEq();
    else
        effect_.Remove(context_.player.CurrentStream());
}

void TEqForm::EnableEq() {
    effect_.Enable(context_.player.CurrentStream());
}

void TEqForm::RestoreSettings(bool on, const std::array<int, BandCount>& positions) {
    // Stored values are forced into the slider's range: 42 becomes 30 (-15 dB) and -3 becomes 0
    // (+15 dB). No gain is sent here; EnableWithSliderGains reads the positions later.
    for (int band = 0; band < BandCount; ++band)
        Bands[size_t(band)]->setPosition(std::clamp(positions[size_t(band)], 0, kBandSliderMax));
    EqOnOffButton->setChecked(on);
    // Ends the wait of an earlier call, also when switching off, so that two waits never run side
    // by side.
    QObject::disconnect(restoreOnStart_);
    if (!on)
        return;
    if (context_.player.CurrentStream() != 0) {
        EnableWithSliderGains();
        return;
    }
    const engine::PlaybackState& playback = context_.player.Playback();
    restoreOnStart_ = connect(&playback, &engine::PlaybackState::changed, this, [this] {
        // State changes that still leave no stream keep the wait alive.
        if (context_.player.CurrentStream() == 0)
            return;
        // The wait is over at the first stream, whether or not the equalizer is attached below.
        QObject::disconnect(restoreOnStart_);
        // The user may have switched off during the wait, or an effect may already have been
        // attached. A switch-on without a stream leaves the handle at 0, so that case is still
        // served here.
        if (EqOnOffButton->Checked() && EqFx() == 0)
            EnableWithSliderGains();
    });
}

void TEqForm::EnableWithSliderGains() {
    // Attaching comes first because it resets all bands to flat. The gains then come from the
    // sliders as they stand now, including moves made during the wait; position 5 gives 15 - 5 =
    // +10 dB.
    EnableEq();
    for (int band = 0; band < BandCount; ++band)
        SetBandGain(band, BandPosition(band));
}

void TEqForm::SetBandGain(int band, int sliderPosition) {
    effect_.SetBandGain(band, sliderPosition);
}

void TEqForm::BandSliderMouseUp(const QObject* sender) {
    // Band sliders only, by their exact class.
    if (sender == nullptr || sender->metaObject() != &controls::TEqControl::staticMetaObject)
        return;
    const auto* slider = static_cast<const controls::TEqControl*>(sender);
    for (int band = 0; band < BandCount; ++band) {
        if (slider->objectName() == Text(kEqBands[band].Name)) {
            // Position 20 gives 15 - 20 = -5 dB. A slider whose name matches no band changes
            // nothing.
            SetBandGain(band, int(slider->Position()));
            return;
        }
    }
}

void TEqForm::BackgroundMouseDown(int x, int y) {
    dragging_ = true;
    // The grab point within the background, kept unchanged for the whole drag.
    dragX_ = x;
    dragY_ = y;
}

void TEqForm::BackgroundMouseMove(int x, int y) {
    if (!dragging_)
        return;
    // Global coordinates are needed because x and y are relative to a background that moves with
    // the window. Grabbed at (10, 5) with the pointer now at (300, 200) on screen, the window goes
    // to (290, 195).
    const QPoint pointer = EqBackground->mapToGlobal(QPoint(x, y));
    move(pointer.x() - dragX_, pointer.y() - dragY_);
}

void TEqForm::BackgroundMouseUp() {
    dragging_ = false;
}

}  // namespace tavo::equalizer
