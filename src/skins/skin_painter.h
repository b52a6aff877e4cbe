#pragma once
// Painting a skin into controls by the catalogue's bindings: each window
// names its controls once, and construction and every skin switch walk the
// same table, in its order.

#include <QImage>
#include <functional>
#include <map>
#include <string_view>

#include "skins/skin_catalogue.h"
#include "skins/skin_dir.h"

namespace tavo::skins {

// What binding gives: the whole file, or its cut as a picture of the cut's size.
QImage BindingPicture(const SkinBinding& binding, const QImage& file);

// A slider's picture for a Background, Seek or SeekMove binding.
template <class Slider>
void SetSliderPicture(Slider& slider, SkinSlot slot, const QImage& picture) {
    switch (slot) {
        case SkinSlot::Background:
            slider.setBackground(picture);
            break;
        case SkinSlot::Seek:
            slider.setSeek(picture);
            break;
        case SkinSlot::SeekMove:
            slider.setSeekMove(picture);
            break;
        default:
            break;
    }
}

class SkinPainter {
  public:
    // Gets a binding of the control and the whole file it is cut from.
    using Paint = std::function<void(const SkinBinding&, const QImage& file)>;

    void On(std::string_view control, Paint paint);

    // Walks SkinCatalogue::Bindings in order and hands each binding of a named
    // control its file, reading every file once for a run of bindings that
    // share it; files no named control takes are not read. Throws
    // SkinBitmapError as LoadSkinPicture does.
    void PaintFrom(const SkinDir& skin) const;

  private:
    std::map<std::string_view, Paint> paints_;
};

}  // namespace tavo::skins
