// Skin application and the skin menu: one routine paints the skin into all
// three skinned windows at start-up and at every switch.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "engine/transport.h"
#include "engine/user_messages.h"
#include "equalizer/eq_form.h"
#include "mainwindow/skin_drop.h"
#include "mainwindow/skin_menu_item.h"
#include "mainwindow/tavo_form.h"
#include "platform/app_dir.h"
#include "playlistwindow/tavo_play_list.h"
#include "skins/analyzer_settings.h"
#include "skins/classic_skin.h"
#include "skins/picture_cut.h"
#include "skins/skin_bitmap.h"
#include "skins/skin_catalogue.h"
#include "skins/skin_dir.h"
#include "skins/skin_files.h"
#include "skins/skin_painter.h"

namespace tavo::mainwindow {

using controls::TTavoButton;
using skins::LoadSkinPicture;
using skins::SkinCatalogue;

void TTavoForm::BuildSkinMenu() {
    // Each item's action leaves the menu with it.
    skinItems_.clear();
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
    const skins::TSkinData& data = SkinList[item.SkinIndex];
    if (!data.ClassicSource.isEmpty()) {
        ApplyClassicSkin(data.ClassicSource);
        return;
    }
    const QString folder = data.Folder;
    // A skin whose files went away since start-up is passed over silently.
    if (!skins::SkinFilesPresent(folder))
        return;
    // A file that is there but cannot be read: told here, where the user
    // asked for the skin, rather than left to leave the menu's slot.
    try {
        ApplySkin(folder);
    } catch (const skins::SkinBitmapError&) {
        ShowDamagedSkinBox();
    }
}

void TTavoForm::ShowDamagedSkinBox() {
    context_.messages.ShowMessage(
        QStringLiteral("Некоторые файлы скина повреждены. Переустановите обложку"),
        QStringLiteral("Ошибка"), engine::UserMessages::Icon::Error);
}

bool TTavoForm::ConvertClassicSkin(const QString& from, const QString& converted) {
    if (skins::ConvertClassicSource(
            from, context_.appDir.SkinsFolder() + QStringLiteral("TavoClassic/"), converted)
            .Done)
        return true;
    ShowDamagedSkinBox();
    return false;
}

void TTavoForm::ApplyConvertedSkin(const QString& converted, const QString& source) {
    try {
        ApplySkin(converted);
    } catch (const skins::SkinBitmapError&) {
        ShowDamagedSkinBox();
        return;
    }
    // Named in config.ini relative to the player's folder when it lies there.
    const QString& appDir = context_.appDir.Path();
    if (context_.skinDir.Path() == converted)
        context_.skinDir.SetClassicSource(source.startsWith(appDir) ? source.mid(appDir.size())
                                                                    : source);
}

void TTavoForm::ApplyClassicSkin(const QString& source) {
    const QString converted = skins::ConvertedSkinFolder(source);
    if (ConvertClassicSkin(source, converted))
        ApplyConvertedSkin(converted, source);
}

void TTavoForm::InstallDroppedSkin(const QString& archive) {
    const QFileInfo dropped(archive);
    const QString folder = context_.appDir.SkinsFolders().last();
    const QString installed = folder + dropped.fileName();
    // Converted from where it was dropped first: a skin already installed
    // under the same name is replaced only by one that can be used.
    const QString converted = skins::ConvertedSkinFolder(installed);
    if (!ConvertClassicSkin(archive, converted))
        return;
    if (dropped.absoluteFilePath() != QFileInfo(installed).absoluteFilePath()) {
        const QString part = installed + QStringLiteral(".part");
        QFile::remove(part);
        const bool placed = QDir().mkpath(folder) && QFile::copy(archive, part) &&
                            (!QFileInfo::exists(installed) || QFile::remove(installed)) &&
                            QFile::rename(part, installed);
        if (!placed) {
            QFile::remove(part);
            ShowDamagedSkinBox();
            return;
        }
        // The new skin is offered in the menu from now on.
        BuildSkinMenu();
    }
    ApplyConvertedSkin(converted, installed);
}

void TTavoForm::AcceptSkinDrops() {
    skinDrop_ =
        std::make_unique<SkinDrop>([this](const QString& archive) { InstallDroppedSkin(archive); });
    playlist::TTavoPlayList& playList = context_.playList;
    for (QWidget* window : {static_cast<QWidget*>(this), static_cast<QWidget*>(&context_.eqForm),
                            static_cast<QWidget*>(&playList)}) {
        window->setAcceptDrops(true);
        window->installEventFilter(skinDrop_.get());
    }
    // Installed after the list's own filter, so it sees a drop first.
    playList.ListBox->viewport()->installEventFilter(skinDrop_.get());
}

void TTavoForm::ApplySkin(const QString& folder) {
    // A skin that does not load leaves the one in use as the current skin:
    // only a skin that loaded is saved, and the playlist rows never read a
    // damaged folder.
    skins::SkinDir& skin = context_.skinDir;
    const skins::SkinDir inUse = skin;
    skin.Set(folder);
    if (!skins::SkinFilesPresent(skin.Path())) {
        skin = inUse;
        ShowDamagedSkinBox();
        return;
    }

    skins::SkinPainter painter;
    context_.playList.AddSkinTargets(painter);
    AddSkinTargets(painter);
    context_.eqForm.AddSkinTargets(painter);
    try {
        painter.PaintFrom(skin);
    } catch (...) {
        skin = inUse;
        throw;
    }

    ApplyAnalyzerSettings(skins::AnalyzerSettings::Read(skin.Path()));
}

void TTavoForm::AddSkinTargets(skins::SkinPainter& painter) {
    using skins::SkinBinding;
    for (controls::TTavoPanel* panel : {MainPanel.get(), TopPanel.get()}) {
        painter.On(panel == MainPanel.get() ? "MainPanel" : "TopPanel",
                   [panel](const SkinBinding&, const QImage& file) { panel->setPicture(file); });
    }
    const auto slider = [&painter](std::string_view name, controls::TSliderControl& target) {
        painter.On(name, [&target](const SkinBinding& binding, const QImage& file) {
            skins::SetSliderPicture(target, binding.Slot, skins::BindingPicture(binding, file));
            target.update();
        });
    };
    slider("ScrollBar", *context_.playList.ScrollBar);
    slider("PosBar", *PosBar);
    slider("VolumeBar", *VolumeBar);
    const std::pair<std::string_view, TTavoButton*> buttons[] = {
        {SkinCatalogue::PrevBtn.Name, PrevBtn.get()},
        {SkinCatalogue::PlayBtn.Name, PlayBtn.get()},
        {SkinCatalogue::PseBtn.Name, PseBtn.get()},
        {SkinCatalogue::StopBtn.Name, StopBtn.get()},
        {SkinCatalogue::NextBtn.Name, NextBtn.get()},
        {SkinCatalogue::OpenBtn.Name, OpenBtn.get()},
        {SkinCatalogue::MinBtn.Name, MinBtn.get()},
        {SkinCatalogue::CseBtn.Name, CseBtn.get()},
        {SkinCatalogue::MaxBtn.Name, MaxBtn.get()},
        {SkinCatalogue::LeftTopButton.Name, LeftTopButton.get()}};
    for (const auto& entry : buttons) {
        // A named copy: clang before 16 cannot capture a structured binding.
        auto* const button = entry.second;
        painter.On(entry.first, [button](const SkinBinding& binding, const QImage& file) {
            skins::CutPicture(file, binding.Source, button->canvas());
        });
    }
    const engine::Transport& transport = context_.transport;
    painter.On(
        SkinCatalogue::RepBtn.Name, [this, &transport](const SkinBinding& b, const QImage& file) {
            skins::CutPicture(file, transport.RepeatFlag() ? b.FlagOn : b.Source, RepBtn->canvas());
        });
    painter.On(SkinCatalogue::RandBtn.Name,
               [this, &transport](const SkinBinding& b, const QImage& file) {
                   skins::CutPicture(file, transport.RandomPlayFlag() ? b.FlagOn : b.Source,
                                     RandBtn->canvas());
               });
    // The spectrum's background follows the skin as well.
    painter.On("SpectrumBackground", [this](const SkinBinding&, const QImage& file) {
        Analyzer->Spectrum.LoadBackground(true, file);
    });
}

// A setting the skin leaves out keeps its present value, which may stem from the skin applied
// before. The colours are taken over first, so those that were read still count when a failed one
// stops the method.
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
    // The two coordinates are independent, and each move keeps the other one: with the box at (25,
    // 37) and only PosX given as 30, it goes to (30, 37).
    if (settings.PosX)
        AnalyzerBox->move(*settings.PosX, AnalyzerBox->y());
    if (settings.PosY)
        AnalyzerBox->move(AnalyzerBox->x(), *settings.PosY);
    // Done even when the skin gives no position, so the strip stays joined to the box: a box at
    // (30, 37) with a height of 30 puts it at (30, 67).
    LevelsBox->move(AnalyzerBox->x(), AnalyzerBox->y() + AnalyzerBox->height());
}

// Tells the toggles apart by address and treats whatever is not RepBtn as RandBtn, so no other
// button may be passed. The bitmap is read again at each change, from the skin folder set at that
// moment.
void TTavoForm::PaintToggle(controls::TTavoButton& button, bool on) {
    const skins::ToggleCut& cut =
        &button == RepBtn.get() ? SkinCatalogue::RepBtn : SkinCatalogue::RandBtn;
    const QImage shufrep = LoadSkinPicture(context_.skinDir, QStringLiteral("shufrep.bmp"));
    skins::CutPicture(shufrep, on ? cut.FlagOn : cut.FlagOff, button.canvas());
}

}  // namespace tavo::mainwindow
