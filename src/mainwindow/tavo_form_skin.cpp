// Skin application and the skin menu: one routine paints the skin into all
// three skinned windows at start-up and at every switch.

#include "engine/transport.h"
#include "engine/user_messages.h"
#include "equalizer/eq_form.h"
#include "mainwindow/skin_menu_item.h"
#include "mainwindow/tavo_form.h"
#include "platform/app_dir.h"
#include "playlistwindow/tavo_play_list.h"
#include "skins/analyzer_settings.h"
#include "skins/picture_cut.h"
#include "skins/skin_bitmap.h"
#include "skins/skin_catalogue.h"
#include "skins/skin_dir.h"
#include "skins/skin_files.h"

namespace tavo::mainwindow {

using skins::LoadSkinPicture;
using skins::SkinCatalogue;

namespace {

// `source` of `bitmap` as a picture of its own size; what lies outside the
// bitmap stays unpainted.
QImage CutOut(const QImage& bitmap, const skins::SkinRect& source) {
    QImage picture = skins::BlankPicture(QSize(source.Width(), source.Height()));
    skins::CutPicture(bitmap, source, picture);
    return picture;
}

void ShowDamagedSkin(engine::UserMessages& messages) {
    messages.ShowMessage(QStringLiteral("Некоторые файлы скина повреждены. Переустановите обложку"),
                         QStringLiteral("Ошибка"), engine::UserMessages::Icon::Error);
}

}  // namespace

void TTavoForm::BuildSkinMenu() {
    SkinList = skins::SkinList::Build(context_.appDir);
    for (const skins::SkinMenuEntry& entry : SkinList.MenuEntries()) {
        auto& item = skinItems_.emplace_back(
            std::make_unique<TNewMenuItem>(entry.SkinIndex, entry.Caption, nullptr));
        TNewMenuItem* chosen = item.get();
        connect(chosen, &QAction::triggered, this, [this, chosen] { SkinMenuItemClick(*chosen); });
        N2->addAction(chosen);
    }
}

void TTavoForm::SkinMenuItemClick(const TNewMenuItem& item) {
    const QString folder = SkinList[item.SkinIndex].Folder;
    // A skin whose files went away since start-up is passed over silently.
    if (!skins::SkinFilesPresent(folder))
        return;
    // A file that is there but cannot be read: told here, where the user
    // asked for the skin, rather than left to leave the menu's slot.
    try {
        ApplySkin(folder);
    } catch (const skins::SkinBitmapError&) {
        ShowDamagedSkin(context_.messages);
    }
}

void TTavoForm::ApplySkin(const QString& folder) {
    // The current skin stays the one in use until every bitmap of the new
    // one has loaded: only a skin that loaded is saved, and the playlist rows
    // never read a damaged folder.
    const skins::SkinDir skin(folder);
    if (!skins::SkinFilesPresent(skin.Path())) {
        ShowDamagedSkin(context_.messages);
        return;
    }

    playlist::TTavoPlayList& playList = context_.playList;
    playList.PlEditBitmap = LoadSkinPicture(skin, QStringLiteral("pledit.bmp"));
    playList.LayoutFrame();

    MainPanel->setPicture(LoadSkinPicture(skin, QStringLiteral("main.bmp")));
    controls::TTavoScrollBar& scrollBar = *playList.ScrollBar;
    scrollBar.setBackground(LoadSkinPicture(skin, QStringLiteral("scrollbar1.bmp")));
    scrollBar.setSeek(LoadSkinPicture(skin, QStringLiteral("scrollbar2.bmp")));
    scrollBar.setSeekMove(LoadSkinPicture(skin, QStringLiteral("scrollbar3.bmp")));
    scrollBar.update();
    TopPanel->setPicture(LoadSkinPicture(skin, QStringLiteral("top.bmp")));
    PosBar->setBackground(LoadSkinPicture(skin, QStringLiteral("posbar1.bmp")));
    PosBar->setSeek(LoadSkinPicture(skin, QStringLiteral("posbar2.bmp")));
    PosBar->setSeekMove(LoadSkinPicture(skin, QStringLiteral("posbar3.bmp")));
    PosBar->update();
    VolumeBar->setBackground(LoadSkinPicture(skin, QStringLiteral("volume1.bmp")));
    VolumeBar->setSeek(LoadSkinPicture(skin, QStringLiteral("volume2.bmp")));
    VolumeBar->setSeekMove(LoadSkinPicture(skin, QStringLiteral("volume3.bmp")));
    VolumeBar->update();

    // One work bitmap at a time.
    QImage work = LoadSkinPicture(skin, QStringLiteral("eqmain.bmp"));
    equalizer::TEqForm& eq = context_.eqForm;
    controls::TTavoCheckedButton& onOff = *eq.EqOnOffButton;
    const skins::CheckedButtonCut& onOffCut = SkinCatalogue::EqOnOffButton;
    if (onOff.Normal().isNull())
        onOff.sizePictures(QSize(onOffCut.Width, onOffCut.Height));
    skins::CutPicture(work, onOffCut.Normal, onOff.Normal());
    skins::CutPicture(work, onOffCut.EnterButton, onOff.EnterButton());
    skins::CutPicture(work, onOffCut.CheckButton, onOff.CheckButton());
    // Shown at once rather than at the next pass of the pointer.
    onOff.update();
    skins::CutPicture(work, SkinCatalogue::EqBackground.Source, eq.EqBackground->canvas());
    const skins::SliderCut& band = SkinCatalogue::EqBand;
    for (auto& slider : eq.Bands) {
        slider->setBackground(CutOut(work, band.Background));
        slider->setSeek(CutOut(work, band.Seek));
        slider->setSeekMove(CutOut(work, band.SeekMove));
        slider->update();
    }

    work = LoadSkinPicture(skin, QStringLiteral("cbuttons.bmp"));
    const std::pair<controls::TTavoButton*, const skins::ButtonCut*> transportButtons[] = {
        {PrevBtn.get(), &SkinCatalogue::PrevBtn}, {PlayBtn.get(), &SkinCatalogue::PlayBtn},
        {PseBtn.get(), &SkinCatalogue::PseBtn},   {StopBtn.get(), &SkinCatalogue::StopBtn},
        {NextBtn.get(), &SkinCatalogue::NextBtn}, {OpenBtn.get(), &SkinCatalogue::OpenBtn}};
    for (const auto& [button, cut] : transportButtons)
        skins::CutPicture(work, cut->Normal, button->canvas());
    work = LoadSkinPicture(skin, QStringLiteral("shufrep.bmp"));
    const engine::Transport& transport = context_.transport;
    skins::CutPicture(
        work, transport.RepeatFlag ? SkinCatalogue::RepBtn.FlagOn : SkinCatalogue::RepBtn.FlagOff,
        RepBtn->canvas());
    skins::CutPicture(
        work,
        transport.RandomPlayFlag ? SkinCatalogue::RandBtn.FlagOn : SkinCatalogue::RandBtn.FlagOff,
        RandBtn->canvas());
    work = LoadSkinPicture(skin, QStringLiteral("titlebar.bmp"));
    skins::CutPicture(work, SkinCatalogue::MinBtn.Normal, MinBtn->canvas());
    skins::CutPicture(work, SkinCatalogue::CseBtn.Normal, CseBtn->canvas());
    skins::CutPicture(work, SkinCatalogue::MaxBtn.Normal, MaxBtn->canvas());
    skins::CutPicture(work, SkinCatalogue::LeftTopButton.Normal, LeftTopButton->canvas());
    work = QImage();
    // The spectrum's background follows the skin as well.
    Analyzer->Spectrum.LoadBackground(true, LoadSkinPicture(skin, QStringLiteral("spectr.bmp")));
    context_.skinDir = skin;

    ApplyAnalyzerSettings(skins::AnalyzerSettings::Read(skin.Path()));
}

void TTavoForm::ApplyAnalyzerSettings(const skins::AnalyzerSettings& settings) {
    visualization::Analyzers& analyzer = *Analyzer;
    if (settings.SpectrumPenColor)
        analyzer.Spectrum.PenColor = *settings.SpectrumPenColor;
    if (settings.SpectrumPeakColor)
        analyzer.Spectrum.PeakColor = *settings.SpectrumPeakColor;
    if (settings.OscilloscopePenColor)
        analyzer.OcilloScope.PenColor = *settings.OscilloscopePenColor;
    if (settings.LevelsPenColor)
        analyzer.LevelsPenColor = *settings.LevelsPenColor;
    // A colour that could not be read ends the reading here: the analyser
    // stays where it was.
    settings.RaiseIfFailed();
    if (settings.PosX)
        AnalyzerBox->move(*settings.PosX, AnalyzerBox->y());
    if (settings.PosY)
        AnalyzerBox->move(AnalyzerBox->x(), *settings.PosY);
    LevelsBox->move(AnalyzerBox->x(), AnalyzerBox->y() + AnalyzerBox->height());
}

void TTavoForm::PaintToggle(controls::TTavoButton& button, bool on) {
    const skins::ToggleCut& cut =
        &button == RepBtn.get() ? SkinCatalogue::RepBtn : SkinCatalogue::RandBtn;
    const QImage shufrep = LoadSkinPicture(context_.skinDir, QStringLiteral("shufrep.bmp"));
    skins::CutPicture(shufrep, on ? cut.FlagOn : cut.FlagOff, button.canvas());
}

}  // namespace tavo::mainwindow
