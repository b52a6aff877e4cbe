// Mouse handling of the main window: the window is dragged by its background
// and title strip, the title line by its text, and a held button shows its
// pressed picture. Qt gives the pressed control every pointer event until the
// release, and raises the click (only for a release inside the control)
// before the release event, so a command runs before the released picture.

#include <array>

#include "mainwindow/tavo_form.h"
#include "skins/picture_cut.h"
#include "skins/skin_bitmap.h"
#include "skins/skin_catalogue.h"
#include "skins/skin_dir.h"

namespace tavo::mainwindow {

using controls::TTavoButton;
using skins::SkinCatalogue;

namespace {

// The cut of a button that shows a pressed picture; none for the others
// (RepBtn, RandBtn).
const skins::ButtonCut* PressedCut(const QString& name) {
    static constexpr std::array<const skins::ButtonCut*, 10> kButtons{
        &SkinCatalogue::PrevBtn,      &SkinCatalogue::PlayBtn, &SkinCatalogue::PseBtn,
        &SkinCatalogue::StopBtn,      &SkinCatalogue::NextBtn, &SkinCatalogue::OpenBtn,
        &SkinCatalogue::MinBtn,       &SkinCatalogue::CseBtn,  &SkinCatalogue::MaxBtn,
        &SkinCatalogue::LeftTopButton};
    for (const skins::ButtonCut* cut : kButtons) {
        if (name == QLatin1String(cut->Name.data(), qsizetype(cut->Name.size())))
            return cut;
    }
    return nullptr;
}

// Paints the pressed or released picture of `button`, read afresh from its
// skin file.
void PaintButtonState(TTavoButton& button, const skins::SkinDir& skin, bool pressed) {
    const skins::ButtonCut* cut = PressedCut(button.objectName());
    if (!cut)
        return;
    const QImage bitmap = skins::LoadSkinPicture(
        skin, QString::fromLatin1(cut->File.data(), qsizetype(cut->File.size())));
    skins::CutPicture(bitmap, pressed ? cut->Pressed : cut->Released, button.canvas());
}

}  // namespace

void TTavoForm::ControlMouseDown(QObject* sender, int x, int y) {
    if (TTavoButton::isTavoButton(sender)) {
        PaintButtonState(*static_cast<TTavoButton*>(sender), context_.skinDir, true);
        return;
    }
    Dragging = true;
    DragX = x;
    DragY = y;
}

void TTavoForm::ControlMouseMove(QObject* sender, int x, int y) {
    if (!Dragging)
        return;
    if (sender->objectName() == QLatin1String("TavoPanelText")) {
        Status->TitleTextX = x;
        return;
    }
    const QPoint pointer = static_cast<QWidget*>(sender)->mapToGlobal(QPoint(x, y));
    // The left edge first, then the top edge, each placement snapped.
    MoveWindow(QPoint(pointer.x() - DragX, this->y()));
    MoveWindow(QPoint(this->x(), pointer.y() - DragY));
}

void TTavoForm::ControlMouseUp(QObject* sender) {
    if (TTavoButton::isTavoButton(sender)) {
        PaintButtonState(*static_cast<TTavoButton*>(sender), context_.skinDir, false);
        return;
    }
    Dragging = false;
}

}  // namespace tavo::mainwindow
