// Construction and layout of the main window: every control in the order in
// which it gets the window as parent (later ones lie above earlier ones), at
// its fixed place, with its picture, hint, name and event wiring.

#include <QFont>
#include <cmath>

#include "audio/audio_library.h"
#include "engine/stream_player.h"
#include "engine/transport.h"
#include "mainwindow/tavo_form.h"
#include "playlist/track_list.h"
#include "skins/picture_cut.h"
#include "skins/skin_bitmap.h"
#include "skins/skin_catalogue.h"
#include "skins/skin_dir.h"

namespace tavo::mainwindow {

using controls::TTavoButton;
using controls::TTavoImage;
using controls::TTavoPanel;
using skins::SkinCatalogue;

namespace {

// At 96 dots per inch a point is 96/72 of a pixel: 8 points make 10.67, rounded to 11, and 10
// points make 13.33, rounded to 13.
constexpr int kTextFontPixels = 11;  // the platform's default 8 points
constexpr int kTimeFontPixels = 13;  // 10 points

QFont TahomaFont(int pixels, bool bold) {
    QFont font(QStringLiteral("Tahoma"));
    // A size in pixels keeps the text fitted to the fixed panels whatever the screen's resolution
    // setting.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString Name(std::string_view name) {
    // A string_view need not end with a NUL, so the length is passed along.
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// A button of the tables below: its field, Name and hint.
struct ButtonPlace {
    // A pointer to member names the field without naming a window, so the tables can be static and
    // shared.
    std::unique_ptr<TTavoButton> TTavoForm::*field;
    std::string_view name;
    const char16_t* hint;
};

// Uses the designed width of 275, whatever the window measures at the time.
QRect Place(std::string_view name) {
    return SkinCatalogue::MainPlace(name).Rect(TTavoForm::DesignedWidth);
}

}  // namespace

// Passes the control along as the sender, because the shared handlers choose by it between a
// button's picture, the title text and a window drag.
void TTavoForm::WireMouse(TTavoImage& control, bool moves) {
    connect(&control, &TTavoImage::onMouseDown, this,
            [this, &control](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
                ControlMouseDown(&control, x, y);
            });
    connect(&control, &TTavoImage::onMouseUp, this,
            [this, &control](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                ControlMouseUp(&control);
            });
    // Only controls that can be dragged report moves; buttons pass false, as they just change
    // their picture.
    if (moves) {
        connect(&control, &TTavoImage::onMouseMove, this,
                [this, &control](Qt::KeyboardModifiers, int x, int y) {
                    ControlMouseMove(&control, x, y);
                });
    }
}

void TTavoForm::CreateControls() {
    // The unique_ptr field owns the control although the window is its Qt parent too. Fields are
    // destroyed before the QWidget base deletes its remaining children, so nothing is deleted
    // twice.
    MainPanel = std::make_unique<TTavoPanel>();
    MainPanel->setGeometry(Place("MainPanel"));
    WireMouse(*MainPanel, true);
    // The first control to get the window as parent lies lowest, so the background has to come
    // before everything else.
    MainPanel->setParent(this);

    CreateTextPanels();

    TopPanel = std::make_unique<TTavoPanel>();
    TopPanel->setGeometry(Place("TopPanel"));
    WireMouse(*TopPanel, true);
    TopPanel->setParent(this);

    AnalyzerBox = std::make_unique<controls::TTavoBox>(this);
    AnalyzerBox->setGeometry(Place("AnalyzerBox"));
    AnalyzerBox->setToolTip(QStringLiteral("Анализатор"));
    LevelsBox = std::make_unique<controls::TTavoBox>(this);
    LevelsBox->setGeometry(Place("LevelsBox"));
    LevelsBox->setToolTip(QStringLiteral("Анализатор"));

    audio::AudioLibrary& audio = context_.audio;
    VolumeBar = std::make_unique<controls::TVolumeBar>(audio, Sliders, this);
    VolumeBar->setGeometry(Place("VolumeBar"));
    engine::StreamPlayer& player = context_.player;
    // The bar gets a function instead of a stream handle, since the current stream changes from
    // track to track.
    PosBar = std::make_unique<controls::TPosBar>(
        audio, [&player] { return player.CurrentStream(); }, Sliders, this);
    PosBar->setGeometry(Place("PosBar"));
    // The bar only reports the byte position; the seek itself is left to the transport.
    PosBar->SetSeekCommand(
        [&transport = context_.transport](qint64 bytes) { transport.Seek(bytes); });
    // The knob starts at the volume in whole percent: 0.75 gives 75.
    VolumeBar->setPosition(std::lrint(double(audio.GetVolume()) * 100));
    // PosBar is the context object, so the connection ends with the bar that the lambda uses.
    connect(&context_.transport, &engine::Transport::seekBarReset, PosBar.get(),
            [this] { PosBar->setPosition(0); });

    PosBar->setToolTip(QStringLiteral("Позиция"));

    // The buttons get their parent after the bars and would lie above them, which the raises below
    // undo.
    CreateButtons();

    VolumeBar->setToolTip(QStringLiteral("Громкость"));

    // The sliders are windows of their own and lie above every picture.
    VolumeBar->raise();
    PosBar->raise();

    // Comes last because it refers to the three panels, and TimePanel is made only in
    // CreateButtons. A title drag or a click on the time display uses Status, so neither may
    // arrive earlier.
    Status = std::make_unique<StatusDisplay>(
        StatusDisplay::Panels{*TavoPanelText, *CpuPanel, *TimePanel},
        StatusDisplay::Sources{audio, player, context_.transport, context_.tracks, Sliders});
}

void TTavoForm::CreateTextPanels() {
    TavoPanelText = std::make_unique<TTavoPanel>();
    TavoPanelText->setGeometry(Place("TavoPanelText"));
    TavoPanelText->setCanvasFontColor(Qt::white);
    TavoPanelText->setParent(this);
    TavoPanelText->setCanvasFont(TahomaFont(kTextFontPixels, true));
    // The hand shows that the text can be dragged.
    TavoPanelText->setCursor(Qt::PointingHandCursor);
    WireMouse(*TavoPanelText, true);
    // ControlMouseMove looks for this name: with it a drag shifts the title text, without it the
    // whole window would move.
    TavoPanelText->setObjectName(QStringLiteral("TavoPanelText"));

    // Display only: it gets no mouse wiring and no name, since no handler looks for it.
    CpuPanel = std::make_unique<TTavoPanel>();
    CpuPanel->setGeometry(Place("CpuPanel"));
    CpuPanel->setParent(this);
    CpuPanel->setCanvasFontColor(Qt::white);
    CpuPanel->setCanvasFont(TahomaFont(kTextFontPixels, false));
    CpuPanel->setToolTip(QStringLiteral("Нагрузка CPU (%)"));
    // TimePanel comes later in the stacking order, with the buttons.
}

void TTavoForm::CreateButtons() {
    LeftTopButton = std::make_unique<TTavoButton>();
    LeftTopButton->setGeometry(Place(SkinCatalogue::LeftTopButton.Name));
    LeftTopButton->setParent(this);
    LeftTopButton->setToolTip(QStringLiteral("Меню"));
    LeftTopButton->setObjectName(Name(SkinCatalogue::LeftTopButton.Name));
    connect(LeftTopButton.get(), &TTavoImage::onClick, this,
            [this] { ButtonCommand(LeftTopButton.get()); });

    // The order of the rows is the order of creation, and so of stacking.
    static const ButtonPlace kTransport[] = {
        {&TTavoForm::PrevBtn, SkinCatalogue::PrevBtn.Name, u"Предыдущий трэк"},
        {&TTavoForm::PlayBtn, SkinCatalogue::PlayBtn.Name, u"Воспроизведение"},
        {&TTavoForm::PseBtn, SkinCatalogue::PseBtn.Name, u"Приостановить"},
        {&TTavoForm::StopBtn, SkinCatalogue::StopBtn.Name, u"Остановить"},
        {&TTavoForm::NextBtn, SkinCatalogue::NextBtn.Name, u"Следующий трэк"},
        {&TTavoForm::OpenBtn, SkinCatalogue::OpenBtn.Name, u"Открыть файл"},
    };
    static const ButtonPlace kToggles[] = {
        {&TTavoForm::RepBtn, SkinCatalogue::RepBtn.Name, u"Повторить"},
        {&TTavoForm::RandBtn, SkinCatalogue::RandBtn.Name, u"Случайно проигрывать музыку"},
    };
    static const ButtonPlace kTitleBar[] = {
        {&TTavoForm::MinBtn, SkinCatalogue::MinBtn.Name, u"Свернуть"},
        {&TTavoForm::CseBtn, SkinCatalogue::CseBtn.Name, u"Закрыть"},
        {&TTavoForm::MaxBtn, SkinCatalogue::MaxBtn.Name, u"Максимизация"},
    };
    const auto create = [this](const ButtonPlace& place) {
        // A reference to the window's own field, so the assignment below stores the button there.
        auto& button = this->*place.field;
        button = std::make_unique<TTavoButton>();
        // Takes the window's present width, unlike Place, so the window needs its size before the
        // buttons are made.
        button->setGeometry(SkinCatalogue::MainPlace(place.name).Rect(width()));
        button->setToolTip(QString::fromUtf16(place.hint));
        // ButtonCommand finds the command by this name, and the mouse handlers find the pressed
        // picture by it.
        button->setObjectName(Name(place.name));
        WireMouse(*button, false);
        // The lambda keeps a copy of the plain pointer, because the local reference ends with this
        // call while the button lives on in its field.
        TTavoButton* sender = button.get();
        connect(sender, &TTavoImage::onClick, this, [this, sender] { ButtonCommand(sender); });
        button->setParent(this);
    };

    for (const ButtonPlace& place : kTransport)
        create(place);
    for (const ButtonPlace& place : kToggles)
        create(place);
    // The picture follows the transport's signal and not the click, so it is also right when the
    // flag changes in another way.
    connect(&context_.transport, &engine::Transport::repeatFlagChanged, this,
            [this](bool on) { PaintToggle(*RepBtn, on); });
    connect(&context_.transport, &engine::Transport::randomFlagChanged, this,
            [this](bool on) { PaintToggle(*RandBtn, on); });

    TimePanel = std::make_unique<TTavoPanel>();
    TimePanel->setGeometry(Place("TimePanel"));
    TimePanel->setParent(this);
    TimePanel->setCanvasFontColor(Qt::white);
    TimePanel->setCanvasFont(TahomaFont(kTimeFontPixels, true));
    // Only the click is wired, so pressing the time display starts no drag.
    connect(TimePanel.get(), &TTavoImage::onClick, this,
            [this] { ButtonCommand(TimePanel.get()); });
    // ButtonCommand checks this name before it switches between the two time displays.
    TimePanel->setObjectName(QStringLiteral("TimePanel"));
    TimePanel->setToolTip(QStringLiteral("Время: "));

    for (const ButtonPlace& place : kTitleBar)
        create(place);
    // Adds the pressed and released pictures; the click that opens the menu was connected above.
    WireMouse(*LeftTopButton, false);
}

}  // namespace tavo::mainwindow
