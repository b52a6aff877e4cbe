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

constexpr int kTextFontPixels = 11;  // the platform's default 8 points
constexpr int kTimeFontPixels = 13;  // 10 points

QFont TahomaFont(int pixels, bool bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString Name(std::string_view name) {
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// A button of the table below: its cut, place, size and hint.
struct ButtonPlace {
    std::unique_ptr<TTavoButton> TTavoForm::*field;
    const skins::ButtonCut* cut;
    int left;  // negative: from the window's right edge, as the title bar buttons
    int top;
    int width;
    int height;
    const char16_t* hint;
};

}  // namespace

void TTavoForm::WireMouse(TTavoImage& control, bool moves) {
    connect(&control, &TTavoImage::onMouseDown, this,
            [this, &control](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
                ControlMouseDown(&control, x, y);
            });
    connect(&control, &TTavoImage::onMouseUp, this,
            [this, &control](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                ControlMouseUp(&control);
            });
    if (moves) {
        connect(&control, &TTavoImage::onMouseMove, this,
                [this, &control](Qt::KeyboardModifiers, int x, int y) {
                    ControlMouseMove(&control, x, y);
                });
    }
}

void TTavoForm::CreateControls() {
    const skins::SkinDir& skin = context_.skinDir;

    MainPanel = std::make_unique<TTavoPanel>();
    MainPanel->setGeometry(0, 0, DesignedWidth, DesignedHeight);
    MainPanel->setPicture(skins::LoadSkinPicture(skin, QStringLiteral("main.bmp")));
    WireMouse(*MainPanel, true);
    MainPanel->setParent(this);

    CreateTextPanels();

    TopPanel = std::make_unique<TTavoPanel>();
    TopPanel->resize(DesignedWidth, 15);
    WireMouse(*TopPanel, true);
    TopPanel->setParent(this);
    TopPanel->setPicture(skins::LoadSkinPicture(skin, QStringLiteral("top.bmp")));
    TopPanel->move(0, 0);

    AnalyzerBox = std::make_unique<controls::TTavoBox>(this);
    AnalyzerBox->setGeometry(25, 37, 80, 30);
    AnalyzerBox->setToolTip(QStringLiteral("Анализатор"));
    LevelsBox = std::make_unique<controls::TTavoBox>(this);
    LevelsBox->setGeometry(25, 69, 80, 3);
    LevelsBox->setToolTip(QStringLiteral("Анализатор"));

    audio::AudioLibrary& audio = context_.audio;
    VolumeBar = std::make_unique<controls::TVolumeBar>(audio, Sliders, this);
    VolumeBar->setGeometry(140, 62, 114, 13);
    engine::StreamPlayer& player = context_.player;
    PosBar = std::make_unique<controls::TPosBar>(
        audio, [&player] { return player.CurrentStream(); }, Sliders, this);
    PosBar->setGeometry(8, 76, 248, 10);
    PosBar->SetSeekCommand(
        [&transport = context_.transport](qint64 bytes) { transport.Seek(bytes); });
    VolumeBar->setPosition(std::lrint(double(audio.GetVolume()) * 100));
    connect(&context_.transport, &engine::Transport::seekBarReset, PosBar.get(),
            [this] { PosBar->setPosition(0); });

    PosBar->setBackground(skins::LoadSkinPicture(skin, QStringLiteral("posbar1.bmp")));
    PosBar->setSeek(skins::LoadSkinPicture(skin, QStringLiteral("posbar2.bmp")));
    PosBar->setSeekMove(skins::LoadSkinPicture(skin, QStringLiteral("posbar3.bmp")));
    PosBar->setToolTip(QStringLiteral("Позиция"));

    CreateButtons();

    VolumeBar->setBackground(skins::LoadSkinPicture(skin, QStringLiteral("volume1.bmp")));
    VolumeBar->setSeek(skins::LoadSkinPicture(skin, QStringLiteral("volume2.bmp")));
    VolumeBar->setSeekMove(skins::LoadSkinPicture(skin, QStringLiteral("volume3.bmp")));
    VolumeBar->setToolTip(QStringLiteral("Громкость"));

    // The sliders are windows of their own and lie above every picture.
    VolumeBar->raise();
    PosBar->raise();

    Status = std::make_unique<StatusDisplay>(
        StatusDisplay::Panels{*TavoPanelText, *CpuPanel, *TimePanel},
        StatusDisplay::Sources{audio, player, context_.transport, context_.tracks, Sliders});
}

void TTavoForm::CreateTextPanels() {
    TavoPanelText = std::make_unique<TTavoPanel>();
    TavoPanelText->setGeometry(108, 23, 159, 14);
    TavoPanelText->setCanvasFontColor(Qt::white);
    TavoPanelText->setParent(this);
    TavoPanelText->setCanvasFont(TahomaFont(kTextFontPixels, true));
    TavoPanelText->setCursor(Qt::PointingHandCursor);
    WireMouse(*TavoPanelText, true);
    TavoPanelText->setObjectName(QStringLiteral("TavoPanelText"));

    CpuPanel = std::make_unique<TTavoPanel>();
    CpuPanel->setGeometry(108, 40, 159, 14);
    CpuPanel->setParent(this);
    CpuPanel->setCanvasFontColor(Qt::white);
    CpuPanel->setCanvasFont(TahomaFont(kTextFontPixels, false));
    CpuPanel->setToolTip(QStringLiteral("Нагрузка CPU (%)"));
    // TimePanel comes later in the stacking order, with the buttons.
}

void TTavoForm::CreateButtons() {
    const skins::SkinDir& skin = context_.skinDir;
    LeftTopButton = std::make_unique<TTavoButton>();
    LeftTopButton->setGeometry(5, 3, 9, 9);
    LeftTopButton->setParent(this);
    LeftTopButton->setToolTip(QStringLiteral("Меню"));
    LeftTopButton->setObjectName(Name(SkinCatalogue::LeftTopButton.Name));
    connect(LeftTopButton.get(), &TTavoImage::onClick, this,
            [this] { ButtonCommand(LeftTopButton.get()); });

    static const ButtonPlace kTransport[] = {
        {&TTavoForm::PrevBtn, &SkinCatalogue::PrevBtn, 16, 88, 23, 18, u"Предыдущий трэк"},
        {&TTavoForm::PlayBtn, &SkinCatalogue::PlayBtn, 39, 88, 23, 18, u"Воспроизведение"},
        {&TTavoForm::PseBtn, &SkinCatalogue::PseBtn, 62, 88, 23, 18, u"Приостановить"},
        {&TTavoForm::StopBtn, &SkinCatalogue::StopBtn, 85, 88, 23, 18, u"Остановить"},
        {&TTavoForm::NextBtn, &SkinCatalogue::NextBtn, 108, 88, 22, 18, u"Следующий трэк"},
        {&TTavoForm::OpenBtn, &SkinCatalogue::OpenBtn, 138, 88, 20, 16, u"Открыть файл"},
    };
    static const ButtonPlace kToggles[] = {
        {&TTavoForm::RepBtn, nullptr, 210, 89, 28, 15, u"Повторить"},
        {&TTavoForm::RandBtn, nullptr, 175, 89, 28, 15, u"Случайно проигрывать музыку"},
    };
    static const ButtonPlace kTitleBar[] = {
        {&TTavoForm::MinBtn, &SkinCatalogue::MinBtn, -31, 3, 9, 9, u"Свернуть"},
        {&TTavoForm::CseBtn, &SkinCatalogue::CseBtn, -11, 3, 9, 9, u"Закрыть"},
        {&TTavoForm::MaxBtn, &SkinCatalogue::MaxBtn, -21, 3, 9, 9, u"Максимизация"},
    };
    const auto create = [this](const ButtonPlace& place, const QImage& bitmap, const QString& name,
                               const skins::SkinRect* normal) {
        auto& button = this->*place.field;
        button = std::make_unique<TTavoButton>();
        const int left = place.left < 0 ? width() + place.left : place.left;
        button->setGeometry(left, place.top, place.width, place.height);
        button->setToolTip(QString::fromUtf16(place.hint));
        button->setObjectName(name);
        WireMouse(*button, false);
        TTavoButton* sender = button.get();
        connect(sender, &TTavoImage::onClick, this, [this, sender] { ButtonCommand(sender); });
        button->setParent(this);
        if (normal)
            skins::CutPicture(bitmap, *normal, button->canvas());
    };

    const QImage cbuttons = skins::LoadSkinPicture(skin, QStringLiteral("cbuttons.bmp"));
    for (const ButtonPlace& place : kTransport)
        create(place, cbuttons, Name(place.cut->Name), &place.cut->Normal);

    const QImage shufrep = skins::LoadSkinPicture(skin, QStringLiteral("shufrep.bmp"));
    const engine::Transport& transport = context_.transport;
    create(kToggles[0], shufrep, Name(SkinCatalogue::RepBtn.Name),
           transport.RepeatFlag() ? &SkinCatalogue::RepBtn.FlagOn : &SkinCatalogue::RepBtn.FlagOff);
    create(kToggles[1], shufrep, Name(SkinCatalogue::RandBtn.Name),
           transport.RandomPlayFlag() ? &SkinCatalogue::RandBtn.FlagOn
                                      : &SkinCatalogue::RandBtn.FlagOff);
    connect(&context_.transport, &engine::Transport::repeatFlagChanged, this,
            [this](bool on) { PaintToggle(*RepBtn, on); });
    connect(&context_.transport, &engine::Transport::randomFlagChanged, this,
            [this](bool on) { PaintToggle(*RandBtn, on); });

    TimePanel = std::make_unique<TTavoPanel>();
    TimePanel->setGeometry(40, 20, 60, 16);
    TimePanel->setParent(this);
    TimePanel->setCanvasFontColor(Qt::white);
    TimePanel->setCanvasFont(TahomaFont(kTimeFontPixels, true));
    connect(TimePanel.get(), &TTavoImage::onClick, this,
            [this] { ButtonCommand(TimePanel.get()); });
    TimePanel->setObjectName(QStringLiteral("TimePanel"));
    TimePanel->setToolTip(QStringLiteral("Время: "));

    const QImage titlebar = skins::LoadSkinPicture(skin, QStringLiteral("titlebar.bmp"));
    for (const ButtonPlace& place : kTitleBar)
        create(place, titlebar, Name(place.cut->Name), &place.cut->Normal);
    skins::CutPicture(titlebar, SkinCatalogue::LeftTopButton.Normal, LeftTopButton->canvas());
    WireMouse(*LeftTopButton, false);
}

}  // namespace tavo::mainwindow
